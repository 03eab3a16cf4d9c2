#pragma once
// Reachability from the operating system: reachable when a default route (IPv4 or IPv6) leaves
// through an interface that is up and running; carrier data when that interface is a cellular
// modem's (wwan, rmnet, ccmni, ppp), else local network. A fixed setting answers instead.
// Linux only: /proc/net/route, /proc/net/ipv6_route and the interface list.

#include "sdk/network/Reachability.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class SystemReachability : public Reachability {
public:
    struct Interface {
        std::string name;
        bool up = false;  // up and running, with an address
        bool loopback = false;
    };

    explicit SystemReachability(std::optional<NetworkReachability> fixed = std::nullopt) : _fixed(fixed) {}

    NetworkReachability Current() const override;
    // nullopt goes back to asking the system.
    void SetFixed(std::optional<NetworkReachability> fixed) { _fixed = fixed; }

    // The pieces, for tests and for the answer itself.
    static std::vector<std::string> DefaultRouteInterfacesIpv4(std::string_view procNetRoute);
    static std::vector<std::string> DefaultRouteInterfacesIpv6(std::string_view procNetIpv6Route);
    static NetworkReachability Classify(const std::vector<Interface>& interfaces,
                                        const std::vector<std::string>& defaultRouteInterfaces);
    static bool IsCellularName(std::string_view interfaceName);

private:
    std::optional<NetworkReachability> _fixed;
};

}  // namespace sdk
