// XvfbDisplay: a private X display for the tests that open a window. It starts Xvfb on a free
// display number, waits for its socket, points DISPLAY at it, and on destruction stops that
// Xvfb by its process id and puts DISPLAY back. `ok()` is false (with the reason in `error()`)
// where Xvfb is not installed or does not start.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

#include "support/wait_for.h"

namespace test_support {

class XvfbDisplay {
  public:
    explicit XvfbDisplay(const char* screen = "640x480x24") {
        if (const char* old = std::getenv("DISPLAY")) previous_ = old;
        const std::filesystem::path xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) {
            error_ = "Xvfb is not installed";
            return;
        }
        // Xvfb chooses a free display itself and writes its number to the pipe, so tests
        // starting at the same moment never share (and stop) one server.
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        const std::string fd_text = std::to_string(pipe_fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd_text.c_str(), "-screen",  "0",
                              screen, "-nolisten",  "tcp",           "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        if (spawned != 0) {
            close(pipe_fds[0]);
            error_ = "Xvfb did not start";
            return;
        }
        const std::optional<int> number = read_display_number(pipe_fds[0], pid);
        close(pipe_fds[0]);
        if (!number) {
            stop(pid);
            error_ = "Xvfb did not start";
            return;
        }
        pid_ = pid;
        display_ = ":" + std::to_string(*number);
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~XvfbDisplay() {
        if (pid_ > 0) stop(pid_);
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return pid_ > 0; }
    const std::string& error() const { return error_; }

  private:
    // The display number Xvfb writes once it is ready for clients; nothing if it exits first
    // or a generous bound passes.
    static std::optional<int> read_display_number(int fd, pid_t pid) {
        fcntl(fd, F_SETFL, O_NONBLOCK);
        std::string text;
        bool ended = false;
        test_support::wait_for([&] {
            char buffer[16];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) text.append(buffer, std::size_t(got));
            if (got == 0) ended = true;
            int status = 0;
            if (got < 0 && waitpid(pid, &status, WNOHANG) == pid) ended = true;
            return ended || text.find('\n') != std::string::npos;
        });
        if (text.find('\n') == std::string::npos) return std::nullopt;
        return std::stoi(text);
    }
    static void stop(pid_t pid) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    pid_t pid_ = 0;
    std::string display_;
    std::string error_;
    std::optional<std::string> previous_;
};

}  // namespace test_support
