// FileServer: tests/support/file_server.py on 127.0.0.1, serving the files of a folder the test
// fills (and may change between requests), with paths that hang, answer too much or stop
// half-way.
// `requests()` counts what was asked.
#pragma once

#include <filesystem>
#include <string>

#include "support/python_server.h"

namespace test_support {

class FileServer : public PythonServer {
  public:
    explicit FileServer(const std::filesystem::path& folder)
        : PythonServer({DINOROAM_SOURCE_DIR "/tests/support/file_server.py", folder.string()}) {}

    // "http://127.0.0.1:PORT/KIND/": the base the test appends names to.
    std::string base(const std::string& kind = "files") const {
        return "http://127.0.0.1:" + std::to_string(port()) + "/" + kind + "/";
    }
    // The requests served so far (the count query itself is not counted).
    int requests() const { return int(stat("requests")); }
    // The bytes the endless and the huge answers got out before the client stopped reading.
    long long streamed() const { return stat("streamed"); }

  private:
    long long stat(const std::string& name) const {
        const std::string body = get("/stats");
        const auto at = body.find("\"" + name + "\": ");
        return at == std::string::npos ? -1 : std::atoll(body.c_str() + at + name.size() + 4);
    }
};

}  // namespace test_support
