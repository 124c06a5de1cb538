// InternetReachability: whether the device could reach the internet right now, judged from
// its own network state (no packet is sent). Main thread; cheap enough to ask per fix.
#pragma once

namespace platform {

class InternetReachability {
  public:
    virtual ~InternetReachability() = default;
    virtual bool is_reachable() const = 0;
};

}  // namespace platform
