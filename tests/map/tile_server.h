// TileServer: tests/map/tile_server.py as a child process on 127.0.0.1, serving the shipped San
// Francisco tiles in the ways its paths name; it ends when its standard input closes.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "map/test_files.h"
#include "support/python_server.h"

namespace map_test {

class TileServer : public test_support::PythonServer {
  public:
    explicit TileServer(const std::vector<std::string>& tls = {}) : PythonServer(arguments(tls)) {}

    std::string url(const std::string& kind, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port()) + "/" + kind +
               "/{z}/{x}/{y}";
    }
    int stat(const std::string& name) const {
        const std::string body = get("/stats");
        const auto at = body.find("\"" + name + "\": ");
        return at == std::string::npos ? -1 : std::atoi(body.c_str() + at + name.size() + 4);
    }

  private:
    static std::vector<std::string> arguments(const std::vector<std::string>& tls) {
        std::vector<std::string> args{DINOROAM_SOURCE_DIR "/tests/map/tile_server.py",
                                      sf_folder().string()};
        args.insert(args.end(), tls.begin(), tls.end());
        return args;
    }
};

}  // namespace map_test
