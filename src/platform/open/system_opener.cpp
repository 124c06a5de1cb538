/*
 * Turns an address into a child process, or into a log line and a list entry for the recording
 * opener. XdgOpener keeps the pids it started in children_; each later open and the destructor
 * clear out those that have ended, without waiting for the rest.
 */
#include "platform/open/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/log.h"

extern char** environ;

namespace platform {

bool is_openable_address(const std::string& address) {
    if (address.empty() || address.front() == '-') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as a control
        // character without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

XdgOpener::~XdgOpener() {
    reap();
}

void XdgOpener::reap() {
    // waitpid gives 0 while the child still runs, so its pid stays; a reaped pid or -1 drops it.
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

engine::Status XdgOpener::open(const std::string& address) {
    reap();
    if (!is_openable_address(address)) return engine::make_error("not an address to open");
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ))
        return engine::make_error("xdg-open could not be started (error " + std::to_string(failed) +
                                  ")");
    children_.push_back(pid);
    return {};
}

engine::Status RecordingOpener::open(const std::string& address) {
    opened_.push_back(address);
    engine::Log::info("Opener: would open " + address);
    return {};
}

}  // namespace platform
