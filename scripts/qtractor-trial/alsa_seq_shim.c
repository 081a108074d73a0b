// A stand-in ALSA sequencer, preloaded into Qtractor for the real-host trial.
//
// Why it exists: Qtractor starts its audio and MIDI engines together, and gives up on both
// ("The audio/MIDI engine could not be started ...") when snd_seq_open fails. On a machine
// without sound hardware, a container or a CI runner, there is no /dev/snd/seq and no way to
// load snd-seq-dummy, so JACK's dummy backend alone never gets Qtractor's engine running.
// Preloaded with LD_PRELOAD, this library answers every snd_seq_* call Qtractor makes on a
// sequencer handle: one client with no peers, ports that exist only as numbers, a queue that
// never moves, an input that never has an event. Qtractor's MIDI side is then idle and its
// audio side runs on JACK as usual. The calls on plain info structures (snd_seq_*_info_*,
// *_sizeof, the snd_midi_event_* coder) stay with the real libasound.
//
// Build: gcc -shared -fPIC -O2 -o alsa_seq_shim.so alsa_seq_shim.c -lasound
// Use:   LD_PRELOAD=/path/alsa_seq_shim.so qtractor
#include <alsa/asoundlib.h>
#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

// What a handle holds: an eventfd that is never written, so Qtractor's MIDI input thread can
// poll it and sleep, and the next port number to give out.
struct shim_seq {
    int fd;
    int next_port;
};

#define SHIM_CLIENT 128

static struct shim_seq* shim(snd_seq_t* handle) { return (struct shim_seq*)handle; }

int snd_seq_open(snd_seq_t** handle, const char* name, int streams, int mode) {
    (void)name;
    (void)streams;
    (void)mode;
    struct shim_seq* seq = calloc(1, sizeof *seq);
    if (seq == NULL) return -ENOMEM;
    seq->fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (seq->fd < 0) {
        free(seq);
        return -errno;
    }
    *handle = (snd_seq_t*)seq;
    return 0;
}

int snd_seq_close(snd_seq_t* handle) {
    close(shim(handle)->fd);
    free(shim(handle));
    return 0;
}

int snd_seq_poll_descriptors_count(snd_seq_t* handle, short events) {
    (void)handle;
    (void)events;
    return 1;
}

int snd_seq_poll_descriptors(snd_seq_t* handle, struct pollfd* pfds, unsigned int space, short events) {
    if (space < 1) return 0;
    pfds[0].fd = shim(handle)->fd;
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}

int snd_seq_client_id(snd_seq_t* handle) {
    (void)handle;
    return SHIM_CLIENT;
}

int snd_seq_set_client_name(snd_seq_t* handle, const char* name) {
    (void)handle;
    (void)name;
    return 0;
}

// No other client and no other port: the connection lists stay empty.
int snd_seq_get_any_client_info(snd_seq_t* handle, int client, snd_seq_client_info_t* info) {
    (void)handle;
    if (client != SHIM_CLIENT) return -ENOENT;
    snd_seq_client_info_set_client(info, client);
    return 0;
}

int snd_seq_query_next_client(snd_seq_t* handle, snd_seq_client_info_t* info) {
    (void)handle;
    (void)info;
    return -ENOENT;
}

int snd_seq_query_next_port(snd_seq_t* handle, snd_seq_port_info_t* info) {
    (void)handle;
    (void)info;
    return -ENOENT;
}

int snd_seq_query_port_subscribers(snd_seq_t* handle, snd_seq_query_subscribe_t* subs) {
    (void)handle;
    (void)subs;
    return -ENOENT;
}

int snd_seq_get_any_port_info(snd_seq_t* handle, int client, int port, snd_seq_port_info_t* info) {
    if (client != SHIM_CLIENT || port < 0 || port >= shim(handle)->next_port) return -ENOENT;
    snd_seq_port_info_set_client(info, client);
    snd_seq_port_info_set_port(info, port);
    return 0;
}

int snd_seq_get_port_info(snd_seq_t* handle, int port, snd_seq_port_info_t* info) {
    return snd_seq_get_any_port_info(handle, SHIM_CLIENT, port, info);
}

int snd_seq_set_port_info(snd_seq_t* handle, int port, snd_seq_port_info_t* info) {
    (void)info;
    return port >= 0 && port < shim(handle)->next_port ? 0 : -ENOENT;
}

int snd_seq_create_simple_port(snd_seq_t* handle, const char* name, unsigned int caps, unsigned int type) {
    (void)name;
    (void)caps;
    (void)type;
    return shim(handle)->next_port++;
}

int snd_seq_delete_simple_port(snd_seq_t* handle, int port) {
    (void)handle;
    (void)port;
    return 0;
}

int snd_seq_subscribe_port(snd_seq_t* handle, snd_seq_port_subscribe_t* sub) {
    (void)handle;
    (void)sub;
    return -ENOENT;
}

int snd_seq_unsubscribe_port(snd_seq_t* handle, snd_seq_port_subscribe_t* sub) {
    (void)handle;
    (void)sub;
    return -ENOENT;
}

// One queue, numbered 0, that never advances.
int snd_seq_alloc_queue(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_free_queue(snd_seq_t* handle, int q) {
    (void)handle;
    (void)q;
    return 0;
}

int snd_seq_get_queue_status(snd_seq_t* handle, int q, snd_seq_queue_status_t* status) {
    (void)handle;
    (void)q;
    memset(status, 0, snd_seq_queue_status_sizeof());
    return 0;
}

int snd_seq_get_queue_tempo(snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) {
    (void)handle;
    (void)q;
    memset(tempo, 0, snd_seq_queue_tempo_sizeof());
    return 0;
}

int snd_seq_set_queue_tempo(snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) {
    (void)handle;
    (void)q;
    (void)tempo;
    return 0;
}

int snd_seq_set_queue_timer(snd_seq_t* handle, int q, snd_seq_queue_timer_t* timer) {
    (void)handle;
    (void)q;
    (void)timer;
    return 0;
}

int snd_seq_control_queue(snd_seq_t* handle, int q, int type, int value, snd_seq_event_t* ev) {
    (void)handle;
    (void)q;
    (void)type;
    (void)value;
    (void)ev;
    return 0;
}

// Output goes nowhere; input never has anything.
int snd_seq_event_output(snd_seq_t* handle, snd_seq_event_t* ev) {
    (void)handle;
    (void)ev;
    return 0;
}

int snd_seq_event_output_direct(snd_seq_t* handle, snd_seq_event_t* ev) {
    (void)handle;
    return (int)snd_seq_event_length(ev);
}

int snd_seq_drain_output(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_drop_output(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_drop_input(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_remove_events(snd_seq_t* handle, snd_seq_remove_events_t* info) {
    (void)handle;
    (void)info;
    return 0;
}

int snd_seq_event_input(snd_seq_t* handle, snd_seq_event_t** ev) {
    (void)handle;
    *ev = NULL;
    return -EAGAIN;
}

int snd_seq_event_input_pending(snd_seq_t* handle, int fetch_sequencer) {
    (void)handle;
    (void)fetch_sequencer;
    return 0;
}
