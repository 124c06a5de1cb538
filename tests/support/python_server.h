// PythonServer: a test's web server, a Python script run as a child process on 127.0.0.1. The
// script prints its port on the first line and serves until its standard input closes, so it
// ends when this object goes, even if the test dies. `get` asks it something with plain curl.
#pragma once

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/wait_for.h"

extern char** environ;

namespace test_support {

class PythonServer {
  public:
    // `args`: the script's path first, then its arguments.
    explicit PythonServer(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), "python3");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        FILE* reader = fdopen(out[0], "r");
        char line[32] = {};
        if (reader && std::fgets(line, sizeof line, reader)) port_ = std::atoi(line);
        if (reader) std::fclose(reader);
    }
    ~PythonServer() {
        close(stdin_);
        if (pid_ <= 0) return;
        // Closing its input asks the server to end; one that does not is killed.
        if (test_support::wait_for([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; },
                                   std::chrono::seconds(5)))
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    int port() const { return port_; }
    bool running() const { return port_ > 0; }

    // The body of a plain GET of `path` ("/stats").
    std::string get(const std::string& path) const {
        CURL* e = curl_easy_init();
        std::string body;
        const std::string address = "http://127.0.0.1:" + std::to_string(port_) + path;
        curl_easy_setopt(e, CURLOPT_URL, address.c_str());
        curl_easy_setopt(
            e, CURLOPT_WRITEFUNCTION, +[](char* d, std::size_t s, std::size_t n, void* b) {
                static_cast<std::string*>(b)->append(d, s * n);
                return s * n;
            });
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(e);
        curl_easy_cleanup(e);
        return body;
    }

  private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace test_support
