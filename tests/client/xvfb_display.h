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
        for (int n = 100 + int(getpid() % 400); n < 1000 && pid_ <= 0; n += 7) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            std::string display = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb",      display.c_str(), "-screen",  "0",    screen,
                                  "-nolisten", "tcp",           "-noreset", nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            int spawned = posix_spawn(&pid, xvfb.c_str(), &quiet, nullptr,
                                      const_cast<char* const*>(argv), environ);
            posix_spawn_file_actions_destroy(&quiet);
            if (spawned != 0) continue;
            switch (wait_for_socket(n, pid)) {
                case Start::Ready:
                    pid_ = pid;
                    display_ = display;
                    break;
                case Start::Exited:  // the number was taken after all; try the next one
                    break;
                case Start::TimedOut:
                    stop(pid);
                    break;
            }
        }
        if (pid_ <= 0) {
            error_ = "Xvfb did not start";
            return;
        }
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
    enum class Start { Ready, Exited, TimedOut };
    static Start wait_for_socket(int n, pid_t pid) {
        const auto socket = "/tmp/.X11-unix/X" + std::to_string(n);
        Start start = Start::TimedOut;
        test_support::wait_for([&] {
            int status = 0;
            if (std::filesystem::exists(socket))
                start = Start::Ready;
            else if (waitpid(pid, &status, WNOHANG) == pid)
                start = Start::Exited;
            return start != Start::TimedOut;
        });
        return start;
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
