/*
 * Reads a whole file through a POSIX descriptor and turns each failure into a short reason. The
 * file is opened first and then checked through the descriptor, so type and size belong to the
 * very file that is read. The cap is tested before reading and again on each block.
 */
#include "engine/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string byte_size_text(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMiB = 1u << 20;
    // Only whole multiples are written in MiB: 2097152 gives "2 MiB", while 1572864 stays "1572864
    // bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

Result<std::string> read_text_file(const std::filesystem::path& file, std::uintmax_t max_bytes) {
    // Non-blocking, so opening a FIFO nobody writes to returns at once; the type check below
    // then refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return make_error("does not exist");
        return make_error(std::string("couldn't be opened: ") + std::strerror(errno));
    }
    // Closes the descriptor on each return below, errors included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return make_error(std::string("couldn't be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return make_error("is not a regular file");
    // A file of exactly max_bytes is accepted. Refusing by size here avoids reading a large file
    // up to the cap first.
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes)
        return make_error("is larger than " + byte_size_text(max_bytes));

    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            return make_error(std::string("couldn't be read: ") + std::strerror(errno));
        }
        // The file may have grown since it was measured.
        if (text.size() + static_cast<std::size_t>(got) > max_bytes)
            return make_error("is larger than " + byte_size_text(max_bytes));
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace engine
