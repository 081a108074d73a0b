// The entry, the factory and an instance's lifecycle as a host meets them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_host.hpp"

namespace host {
namespace {

// Returns descriptor 0 of the plug-in factory, which is null while the entry is not initialised.
const clap_plugin_descriptor* descriptor() {
    const auto* f = static_cast<const clap_plugin_factory*>(entry().get_factory(CLAP_PLUGIN_FACTORY_ID));
    return f->get_plugin_descriptor(f, 0);
}

// The entry announces CLAP 1.2.2 without any init.
TEST(Entry, AnnouncesClap122) {
    const clap_plugin_entry& e = entry();
    EXPECT_EQ(e.clap_version.major, 1u);
    EXPECT_EQ(e.clap_version.minor, 2u);
    EXPECT_EQ(e.clap_version.revision, 2u);
}

TEST(Entry, DescribesTallowinExactly) {
    // The path handed to init is not required to exist.
    ASSERT_TRUE(entry().init("/somewhere/Tallowin.clap"));
    const clap_plugin_factory& f = factory();
    EXPECT_EQ(f.get_plugin_count(&f), 1u);
    const clap_plugin_descriptor* d = f.get_plugin_descriptor(&f, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->clap_version.major, 1u);
    EXPECT_EQ(d->clap_version.minor, 2u);
    EXPECT_EQ(d->clap_version.revision, 2u);
    EXPECT_STREQ(d->id, "labs.ostrel.tallowin");
    EXPECT_STREQ(d->name, "Tallowin");
    EXPECT_STREQ(d->vendor, "Ostrel Labs");
    EXPECT_STREQ(d->version, "0.3.1");
    // The optional strings are empty, not null. EXPECT_STREQ treats null and "" as different.
    for (const char* empty : {d->url, d->manual_url, d->support_url, d->description}) EXPECT_STREQ(empty, "");
    ASSERT_NE(d->features, nullptr);
    EXPECT_STREQ(d->features[0], "audio-effect");
    EXPECT_STREQ(d->features[1], "distortion");
    EXPECT_STREQ(d->features[2], "stereo");
    // The feature list is null-terminated after three entries.
    EXPECT_EQ(d->features[3], nullptr);
    EXPECT_EQ(f.get_plugin_descriptor(&f, 1), nullptr);
    // This deinit balances the init so that later tests start uninitialised.
    entry().deinit();
}

// A factory lookup with no init initialises the entry as if init had been called once. A single
// deinit undoes it, and the same factory record then returns null descriptors.
TEST(Entry, TheFactoryLookupBeforeInitInitialisesWithCountOne) {
    const void* f = entry().get_factory("clap.plugin-factory");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(descriptor(), nullptr);
    entry().deinit();
    const auto* factory_record = static_cast<const clap_plugin_factory*>(f);
    EXPECT_EQ(factory_record->get_plugin_descriptor(factory_record, 0), nullptr) << "one deinit undid the lookup";
}

TEST(Entry, OnlyThePluginFactoryIdGivesAFactory) {
    ASSERT_TRUE(entry().init(""));
    // The id match is exact: a trailing space, a suffix, another case, a prefix or an empty id all
    // give null, and so does a null id.
    for (const char* id : {"clap.plugin-factory ", "clap.plugin-factory.v2", "clap.preset-discovery-factory", "",
                           "CLAP.PLUGIN-FACTORY", "clap.plugin-factor"})
        EXPECT_EQ(entry().get_factory(id), nullptr) << '"' << id << '"';
    EXPECT_EQ(entry().get_factory(nullptr), nullptr);
    entry().deinit();
}

// Inits are counted, and only the deinit that brings the count to zero drops the descriptor. A
// deinit at zero does nothing, so the next init initialises again. The factory pointer stays
// usable across all of this.
TEST(Entry, CountsInitsUntilTheLastDeinit) {
    ASSERT_TRUE(entry().init(""));
    ASSERT_TRUE(entry().init(""));
    const auto* f = static_cast<const clap_plugin_factory*>(entry().get_factory(CLAP_PLUGIN_FACTORY_ID));
    entry().deinit();
    EXPECT_NE(f->get_plugin_descriptor(f, 0), nullptr) << "two inits, one deinit: still initialised";
    entry().deinit();
    EXPECT_EQ(f->get_plugin_descriptor(f, 0), nullptr) << "the second deinit drops the descriptor";
    entry().deinit();
    EXPECT_EQ(f->get_plugin_descriptor(f, 0), nullptr) << "a third deinit does nothing";
    ASSERT_TRUE(entry().init(""));
    EXPECT_NE(f->get_plugin_descriptor(f, 0), nullptr) << "and init works again";
    entry().deinit();
}

TEST(Entry, CreatesOnlyForTheExactIdAndAHost) {
    TestHost host;
    ASSERT_TRUE(entry().init(""));
    const clap_plugin_factory& f = factory();
    // create_plugin needs the exact id and a host. A null host or a null id gives null.
    for (const char* id : {"labs.ostrel.tallowin ", "LABS.OSTREL.TALLOWIN", "labs.ostrel.tallowi", "labs.ostrel", ""})
        EXPECT_EQ(f.create_plugin(&f, host.raw(), id), nullptr) << '"' << id << '"';
    EXPECT_EQ(f.create_plugin(&f, nullptr, "labs.ostrel.tallowin"), nullptr);
    EXPECT_EQ(f.create_plugin(&f, host.raw(), nullptr), nullptr);
    const clap_plugin* p = f.create_plugin(&f, host.raw(), "labs.ostrel.tallowin");
    ASSERT_NE(p, nullptr);
    // The instance's desc is the factory's descriptor 0 itself, the same pointer.
    EXPECT_EQ(p->desc, f.get_plugin_descriptor(&f, 0));
    p->destroy(p);
    entry().deinit();
}

TEST(Instance, RefusesCallsOutOfLifecycleOrder) {
    TestHost host;
    Plugin plugin(host);
    const clap_plugin* p = plugin.raw;
    {
        // Inside this scope the call is made as from the audio thread, so the refusal logged here
        // is for being inactive.
        const AudioThread audio;
        EXPECT_FALSE(p->start_processing(p));
    }
    EXPECT_TRUE(host.logged("start_processing: refused while the plug-in is inactive"));
    ASSERT_TRUE(p->activate(p, 48000, 1, 512));
    EXPECT_FALSE(p->activate(p, 48000, 1, 512)) << "activate twice";
    EXPECT_TRUE(host.logged("activate: refused while the plug-in is active"));
    // Being active is not enough: start_processing also has to come from the audio thread.
    EXPECT_FALSE(p->start_processing(p)) << "start_processing off the audio thread";
    EXPECT_TRUE(host.logged("start_processing: refused outside the host's audio thread"));
    p->deactivate(p);
    EXPECT_TRUE(p->activate(p, 44100, 1, 512)) << "activate works again after deactivate";
    p->deactivate(p);
}

// One Plugin does three rounds of activate, process and deactivate without stop_processing. The
// log holds exactly one entry across all three, so the misuse is reported only once.
TEST(Instance, ADeactivateStraightFromProcessingStopsItFirstAndIsReportedOnce) {
    // As some hosts do: deactivate with no stop_processing before it, then activate again.
    TestHost host;
    Plugin plugin(host);
    StereoBlock block(64, true);
    InputList in;
    OutputList out;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(plugin.activate(48000, 64)) << round;
        in.clear().value(0, 4, 6.0 + round);
        EXPECT_EQ(plugin.process(block, in, out), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET) << round;
        plugin.deactivate_while_processing();
        // The host's value for id 4, set as 6 + round in that round's input, stays after the
        // deactivate.
        EXPECT_EQ(plugin.value(4), 6.0 + round) << "the host's value stays, round " << round;
    }
    EXPECT_EQ(host.log(),
              std::vector<std::string>{
                  "deactivate: called while the plug-in is processing; processing stopped on the host's behalf"});
}

TEST(Instance, DestroyingAnActiveInstanceNeedsNoDeactivate) {
    TestHost host;
    ASSERT_TRUE(entry().init(""));
    const clap_plugin_factory& f = factory();
    const clap_plugin* p = f.create_plugin(&f, host.raw(), "labs.ostrel.tallowin");
    ASSERT_TRUE(p->init(p));
    ASSERT_TRUE(p->activate(p, 96000, 1, 64));
    {
        const AudioThread audio;
        ASSERT_TRUE(p->start_processing(p));
    }
    // destroy on an active, processing instance tidies up without logging anything.
    p->destroy(p);
    entry().deinit();
    EXPECT_TRUE(host.log().empty());
}

// Extensions are matched by exact id, and unsupported ones give null. Both directions have one
// stereo main port with id 0 and in_place_pair 0. There are no note ports, and latency is 0.
TEST(Instance, OffersItsExtensionsByExactId) {
    TestHost host;
    Plugin plugin(host);
    const clap_plugin* p = plugin.raw;
    struct Case {
        const char* id;
        bool offered;
    };
    const Case cases[] = {
        {"clap.params", true},     {"clap.state", true},   {"clap.audio-ports", true},
        {"clap.note-ports", true}, {"clap.latency", true}, {"clap.audio-ports-config", false},
        {"clap.render", false},    {"clap.tail", false},   {"clap.params.draft", false},
        {"clap.state ", false},    {"CLAP.PARAMS", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(p->get_extension(p, c.id) != nullptr, c.offered) << c.id;

    const auto* audio = static_cast<const clap_plugin_audio_ports*>(p->get_extension(p, CLAP_EXT_AUDIO_PORTS));
    const auto* notes = static_cast<const clap_plugin_note_ports*>(p->get_extension(p, CLAP_EXT_NOTE_PORTS));
    const auto* latency = static_cast<const clap_plugin_latency*>(p->get_extension(p, CLAP_EXT_LATENCY));
    for (bool input : {true, false}) {
        EXPECT_EQ(audio->count(p, input), 1u);
        clap_audio_port_info info{};
        ASSERT_TRUE(audio->get(p, 0, input, &info));
        EXPECT_EQ(info.id, 0u);
        EXPECT_STREQ(info.name, "main");
        EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
        EXPECT_EQ(info.in_place_pair, 0u);
        EXPECT_FALSE(audio->get(p, 1, input, &info)) << "index 1";
        EXPECT_EQ(notes->count(p, input), 0u);
        clap_note_port_info note{};
        EXPECT_FALSE(notes->get(p, 0, input, &note));
    }
    EXPECT_EQ(latency->get(p), 0u);
}

}  // namespace
}  // namespace host
