/*
 * Wraps the host pointer. query_extensions caches the log, thread-check and params tables, and
 * each later call checks its table and function pointer before use, answering nullopt or false
 * when the host lacks one. Messages are cut by write_text at a character boundary to fit LINE.
 * Without a host log they go to stderr behind STDERR_PREFIX.
 */
#include "platform_clap/host_handle.hpp"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform_clap/fixed_text.hpp"

namespace skeinframe::clap {

namespace {

// Room for one message line; longer messages are cut at a character boundary.
constexpr std::size_t LINE = 2048;

}  // namespace

// log, the thread checks and the params calls read only these cached pointers, so they see an
// extension only once this has run.
void HostHandle::query_extensions() noexcept {
    log_ = static_cast<const clap_host_log*>(extension(CLAP_EXT_LOG));
    thread_check_ = static_cast<const clap_host_thread_check*>(extension(CLAP_EXT_THREAD_CHECK));
    params_ = static_cast<const clap_host_params*>(extension(CLAP_EXT_PARAMS));
}

const void* HostHandle::extension(const char* id) const noexcept {
    if (!host_ || !host_->get_extension || !id) return nullptr;
    return host_->get_extension(host_, id);
}

void log_to_stderr(std::string_view message) noexcept {
    // The message gets LINE bytes, of which write_text uses at most 2047 plus a terminator. The
    // newline then overwrites that terminator, so at most the prefix plus 2048 bytes are written.
    std::array<char, LINE + STDERR_PREFIX.size() + 1> line{};
    std::memcpy(line.data(), STDERR_PREFIX.data(), STDERR_PREFIX.size());
    std::size_t n = STDERR_PREFIX.size();
    n += write_text(std::span(line).subspan(n, LINE), message);
    line[n++] = '\n';
    std::fwrite(line.data(), 1, n, stderr);
}

void HostHandle::log(clap_log_severity severity, std::string_view message) const noexcept {
    if (!log_ || !log_->log) {
        log_to_stderr(message);
        return;
    }
    // The zeroed array's terminator makes a C string for the host. Messages longer than 2047 bytes
    // are cut.
    std::array<char, LINE> text{};
    write_text(text, message);
    log_->log(host_, severity, text.data());
}

std::optional<bool> HostHandle::on_main_thread() const noexcept {
    if (!thread_check_ || !thread_check_->is_main_thread) return std::nullopt;
    return thread_check_->is_main_thread(host_);
}

std::optional<bool> HostHandle::on_audio_thread() const noexcept {
    if (!thread_check_ || !thread_check_->is_audio_thread) return std::nullopt;
    return thread_check_->is_audio_thread(host_);
}

// True means the request reached the host. request_flush returns nothing, so whether the host
// acted is unknown.
bool HostHandle::request_param_flush() const noexcept {
    if (!params_ || !params_->request_flush) return false;
    params_->request_flush(host_);
    return true;
}

bool HostHandle::rescan_params(clap_param_rescan_flags flags) const noexcept {
    if (!params_ || !params_->rescan) return false;
    params_->rescan(host_, flags);
    return true;
}

}  // namespace skeinframe::clap
