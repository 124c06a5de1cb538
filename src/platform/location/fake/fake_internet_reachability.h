// FakeInternetReachability: reachability set by hand (tests, headless runs). Main thread only.
#pragma once

#include "platform/location/internet_reachability.h"

namespace platform {

class FakeInternetReachability final : public InternetReachability {
  public:
    bool is_reachable() const override { return reachable_; }
    void set_reachable(bool reachable) { reachable_ = reachable; }

  private:
    bool reachable_ = true;
};

}  // namespace platform
