/*
 * Works out reachability by parsing the kernel's route tables for default routes and matching
 * their interface names against the system's interface list. Current drives the steps: read both
 * tables, merge the names, then let Classify choose the answer. The parsing and classifying
 * functions take their input as arguments, so they run without touching the system. Nothing is
 * cached, so each call without a fixed setting reads the tables again.
 */
#include "sdk/network/SystemReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace sdk {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: an "unreachable" route leads nowhere

// A file that cannot be opened gives an empty text, which later parses to no routes instead of an
// error.
std::string ReadText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

// Splits text into lines and each line into fields at any run of whitespace, dropping blank lines,
// so callers can index columns whatever the padding.
std::vector<std::vector<std::string>> Rows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; fields >> f;) row.push_back(f);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

bool Usable(const std::string& hexFlags) {
    try {
        // The flags are hexadecimal: "0003" has the up bit and passes, "0201" is up but rejected
        // and fails. stoul throws on text that is not a number or is too large, and such a route
        // counts as unusable.
        unsigned long flags = std::stoul(hexFlags, nullptr, 16);
        return (flags & kRouteUp) && !(flags & kRouteReject);
    } catch (...) {
        return false;
    }
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// getifaddrs lists an interface once per address, so entries are merged by name. A failed call
// gives an empty list, which Classify answers as not reachable.
std::vector<SystemReachability::Interface> SystemInterfaces() {
    std::map<std::string, SystemReachability::Interface> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto& entry = byName[a->ifa_name];
        entry.name = a->ifa_name;
        bool hasAddress =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        bool running = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        // Set but never cleared here: one entry with an IPv4 or IPv6 address is enough, and
        // entries of other families for the same name do not undo it.
        if (hasAddress && running) entry.up = true;
        if (a->ifa_flags & IFF_LOOPBACK) entry.loopback = true;
    }
    freeifaddrs(list);
    std::vector<SystemReachability::Interface> out;
    for (auto& [name, entry] : byName) out.push_back(entry);
    return out;
}

}  // namespace

std::vector<std::string> SystemReachability::DefaultRouteInterfacesIpv4(std::string_view procNetRoute) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; addresses in hex.
    std::vector<std::string> names;
    for (auto& row : Rows(procNetRoute)) {
        // Skips the heading and rows too short to hold the mask in column 7.
        if (row.size() < 8 || row[0] == "Iface") continue;
        // The mask must be zero too: a zero destination with a non-zero mask covers only part of
        // the address space and is no default route.
        if (row[1] == "00000000" && row[7] == "00000000" && Usable(row[3])) AddOnce(names, row[0]);
    }
    return names;
}

std::vector<std::string> SystemReachability::DefaultRouteInterfacesIpv6(std::string_view procNetIpv6Route) {
    // destination, prefix length, source, source prefix, next hop, metric, refcnt, use, flags, iface.
    std::vector<std::string> names;
    for (auto& row : Rows(procNetIpv6Route)) {
        if (row.size() < 10) continue;
        // All 32 hex digits zero with prefix length 00 is the IPv6 default route, ::/0.
        bool anyDestination = row[0] == std::string(32, '0') && row[1] == "00";
        if (anyDestination && Usable(row[8]) && row[9] != "lo") AddOnce(names, row[9]);
    }
    return names;
}

bool SystemReachability::IsCellularName(std::string_view name) {
    // Compares only the start, so "wwan0" matches "wwan". A name shorter than the prefix is cut to
    // its own length and simply does not match.
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp", "pdp", "wwp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

NetworkReachability SystemReachability::Classify(const std::vector<Interface>& interfaces,
                                                 const std::vector<std::string>& defaultRouteInterfaces) {
    bool carrier = false;
    for (const std::string& route : defaultRouteInterfaces) {
        auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const Interface& i) { return i.name == route; });
        // A route through an interface that is unlisted, down or loopback gives no connection, but
        // later routes may still do so.
        if (it == interfaces.end() || !it->up || it->loopback) continue;
        // A usable non-cellular route decides at once, while a cellular one is only remembered.
        // With "wwan0" and "eth0" both up the answer is local network in either order.
        if (!IsCellularName(it->name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

NetworkReachability SystemReachability::Current() const {
    if (_fixed) return *_fixed;
    std::vector<std::string> routes = DefaultRouteInterfacesIpv4(ReadText("/proc/net/route"));
    for (auto& name : DefaultRouteInterfacesIpv6(ReadText("/proc/net/ipv6_route"))) AddOnce(routes, name);
    // With no default route the interface list could not change the answer, so it is not queried.
    if (routes.empty()) return NetworkReachability::NotReachable;
    return Classify(SystemInterfaces(), routes);
}

}  // namespace sdk
