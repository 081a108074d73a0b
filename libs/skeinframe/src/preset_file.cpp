#include "skeinframe/preset_file.hpp"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

namespace {

// The system's description of an error number, as "No such file or directory (os error 2)".
std::string os_error(int err) {
    return std::generic_category().message(err) + " (os error " + std::to_string(err) + ")";
}

// Closes the descriptor when the scope ends, whichever way it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that an error of the close itself (a delayed write failing) is seen.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

}  // namespace

Result<std::string> read_preset_file(const std::filesystem::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return fail(os_error(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(os_error(errno));
    if (!S_ISREG(st.st_mode)) {
        return fail(S_ISDIR(st.st_mode) ? os_error(EISDIR) : std::string("it is not a file"));
    }
    // The size known now turns a huge (or sparse) file away unread; the loop below still stops a
    // file that grows while it is read.
    if (static_cast<std::uintmax_t>(st.st_size) > MAX_PRESET_FILE) return fail("the file is too large to be a preset");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(os_error(errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > MAX_PRESET_FILE) return fail("the file is too large to be a preset");
    }
    if (!is_utf8(bytes)) return fail("stream did not contain valid UTF-8");
    return bytes;
}

Result<void> write_preset_file(const std::filesystem::path& path, std::string_view text) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
    if (fd.get() < 0) return fail(os_error(errno));
    while (!text.empty()) {
        const ssize_t n = ::write(fd.get(), text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(os_error(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fd.close() != 0) return fail(os_error(errno));
    return ok();
}

}  // namespace skeinframe
