// SystemInternetReachability: the desktop's answer to "could we reach the internet": some
// network interface is up with an address that leads off this machine (not loopback, not
// link-local). Like a phone's reachability flag it sends nothing and cannot see a dead router.
// Main thread; one getifaddrs call per question.
#pragma once

#include <string>
#include <vector>

#include "platform/location/internet_reachability.h"

namespace platform {

struct InterfaceAddress {
    std::string interface;  // "eth0"
    bool up = false;        // up and running
    bool loopback = false;  // a loopback interface
    std::string address;    // numeric, "192.168.1.20" or "2001:db8::5"; empty for none
};

// The decision, apart from the system call so it can be checked on made-up interfaces.
bool leads_off_machine(const std::vector<InterfaceAddress>& addresses);

class SystemInternetReachability final : public InternetReachability {
  public:
    bool is_reachable() const override;
};

}  // namespace platform
