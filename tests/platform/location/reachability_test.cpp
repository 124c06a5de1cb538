/*
 * Checks the rule that decides from a list of interface addresses whether the machine can reach
 * beyond itself. The list is passed in, so the result does not depend on the network of the
 * machine running the test.
 */
#include "platform/location/reachability/system_internet_reachability.h"

#include <gtest/gtest.h>

namespace {

using platform::InterfaceAddress;

TEST(InternetReachabilityTest, OnlyAnAddressThatLeavesTheMachineCounts) {
    struct Case {
        const char* name;
        std::vector<InterfaceAddress> addresses;
        bool reachable;
    };
    const InterfaceAddress lo{"lo", true, true, "127.0.0.1"};
    const InterfaceAddress lo6{"lo", true, true, "::1"};
    const Case cases[] = {
        {"nothing", {}, false},
        {"loopback only", {lo, lo6}, false},
        {"wired", {lo, {"eth0", true, false, "192.168.1.20"}}, true},
        {"cable out", {lo, {"eth0", false, false, "192.168.1.20"}}, false},
        {"link-local v4", {lo, {"eth0", true, false, "169.254.3.4"}}, false},
        {"link-local v6", {lo, {"wlan0", true, false, "fe80::1c2b:3aff:fe4d:5e6f"}}, false},
        {"global v6", {lo, {"wlan0", true, false, "2001:db8::5"}}, true},
        {"loopback-flagged odd address", {{"lo", true, true, "10.0.0.1"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::leads_off_machine(c.addresses), c.reachable) << c.name;
    }
}

}  // namespace
