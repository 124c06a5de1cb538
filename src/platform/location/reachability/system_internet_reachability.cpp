/*
 * Answers the reachability question by listing the machine's IPv4 and IPv6 addresses and looking
 * for one on a running, non-loopback interface that is neither loopback nor link-local. The list
 * is fetched anew for every question, and a failure to fetch it counts as not reachable.
 */
#include "platform/location/reachability/system_internet_reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/log.h"

namespace platform {
namespace {

// Works on text prefixes: fe8, fe9, fea and feb together cover the IPv6 link-local range. An empty
// address counts as local.
bool is_local_only(std::string_view address) {
    return address.empty() || address.starts_with("127.") || address.starts_with("169.254.") ||
           address == "::1" || address.starts_with("fe8") || address.starts_with("fe9") ||
           address.starts_with("fea") || address.starts_with("feb");
}

std::vector<InterfaceAddress> system_addresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::Log::warning(
            std::string("Internet reachability: cannot list network interfaces: ") +
            std::strerror(errno));
        return result;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can be listed without an address, and the family is read through this
        // pointer.
        if (entry->ifa_addr == nullptr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // Zeroed, so a failed inet_ntop() leaves an empty text, which is_local_only() treats as
        // local.
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw =
            family == AF_INET
                ? static_cast<const void*>(
                      &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr)
                : static_cast<const void*>(
                      &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr);
        inet_ntop(family, raw, text, sizeof text);
        InterfaceAddress address;
        address.interface = entry->ifa_name != nullptr ? entry->ifa_name : "";
        address.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        address.address = text;
        result.push_back(std::move(address));
    }
    // The results hold their own string copies, so nothing in them points into the freed list.
    freeifaddrs(list);
    return result;
}

}  // namespace

bool leads_off_machine(const std::vector<InterfaceAddress>& addresses) {
    for (const InterfaceAddress& a : addresses) {
        // A private LAN address passes this test, as a router may lie behind it.
        if (a.up && !a.loopback && !is_local_only(a.address)) return true;
    }
    return false;
}

bool SystemInternetReachability::is_reachable() const {
    return leads_off_machine(system_addresses());
}

}  // namespace platform
