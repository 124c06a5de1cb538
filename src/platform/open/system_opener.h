// SystemOpener: hands an address (a store link "market://details?id=...", a web address, a
// file path) to the system, which opens it in the program made for it. `open` returns at once;
// whether the system could start that program is its answer. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/result.h"

namespace platform {

class SystemOpener {
  public:
    virtual ~SystemOpener() = default;
    virtual engine::Status open(const std::string& address) = 0;
};

// Whether `address` may be handed to a system program at all: not empty, no control
// characters, and not starting with '-' (it would read as an option of the program).
bool is_openable_address(const std::string& address);

// The desktop's opener: runs `xdg-open ADDRESS` as a child process, with no shell in between,
// and reaps it on a later call. The address is checked with is_openable_address first.
class XdgOpener : public SystemOpener {
  public:
    ~XdgOpener() override;
    engine::Status open(const std::string& address) override;

  private:
    void reap();
    std::vector<int> children_;
};

// Opens nothing and remembers every address asked for, in order (tests, headless runs).
class RecordingOpener : public SystemOpener {
  public:
    engine::Status open(const std::string& address) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace platform
