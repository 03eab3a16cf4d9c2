/*
 * Checks how the kind of network connection is worked out from Linux routing tables and a list of
 * interfaces. Two parsers pull the names of interfaces with a usable default route out of the IPv4
 * and IPv6 tables, and a classifier matches those names against the interfaces. All three are
 * called directly with prepared input, so the results do not depend on the machine's network. A
 * fixed setting bypasses the system's answer, and the scripted version returns whatever was set.
 */
#include "sdk/network/ScriptedReachability.h"
#include "sdk/network/SystemReachability.h"

#include <gtest/gtest.h>

namespace {

using sdk::NetworkReachability;
using sdk::SystemReachability;
using Names = std::vector<std::string>;

// Each table starts with this heading row, and its first word must not turn up as an interface
// name.
constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(SystemReachability, DefaultRoutesAreReadFromTheIpv4Table) {
    struct Case {
        const char* rows;
        Names expected;
    };
    // A default route has zeros for both destination and mask. Flags are hexadecimal: 0003
    // includes the up bit 1, 0002 lacks it, and 0201 has it but also carries the reject bit 200.
    // In the case with three routes, eth0 is listed once and wwan0 stays first in spite of its
    // higher metric, so names follow the table's order. Malformed and empty lines are skipped.
    const Case cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         {"eth0"}},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", {}},   // no default route
        {"wlan0\t00000000\t0102A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n", {}},  // not up
        {"eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", {}},     // reject route
        {"wwan0\t00000000\t0102A8C0\t0003\t0\t0\t700\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t0101A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n",
         {"wwan0", "eth0"}},
        {"garbage line\n\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemReachability::DefaultRouteInterfacesIpv4(std::string(kRouteHeader) + c.rows),
                  c.expected)
            << c.rows;
}

TEST(SystemReachability, DefaultRoutesAreReadFromTheIpv6Table) {
    const std::string any(32, '0');
    // Of the three rows only the first counts. The second is a default route on lo, but its flags
    // 00200200 contain the reject bit 200. The third has prefix length 40 in hexadecimal, which is
    // 64 bits, so it covers one network and is not a default route.
    const std::string text =
        any + " 00 " + any +
        " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n" + any + " 00 " +
        any + " 00 " + any + " ffffffff 00000001 00000000 00200200 lo\n" +
        "fe800000000000000000000000000000 40 " + any + " 00 " + any +
        " 00000100 00000001 00000000 00000001 eth0\n";
    EXPECT_EQ(SystemReachability::DefaultRouteInterfacesIpv6(text), Names{"wlan0"});
}

TEST(SystemReachability, ClassifiesByTheInterfaceTheDefaultRouteLeavesThrough) {
    using I = SystemReachability::Interface;
    struct Case {
        std::vector<I> interfaces;
        Names routes;
        NetworkReachability expected;
    };
    // A local network wins over a carrier one even when the carrier's route is listed first, as
    // with wwan0 and wlan0. An interface that is down, an empty route list, or a route through an
    // interface missing from the list, such as tun9, all give NotReachable.
    const Case cases[] = {
        {{{"lo", true, true}, {"eth0", true, false}},
         {"eth0"},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {{{"wlan0", true, false}}, {"wlan0"}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{{"rmnet_data0", true, false}},
         {"rmnet_data0"},
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {{{"wwan0", true, false}, {"wlan0", true, false}},
         {"wwan0", "wlan0"},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {{{"eth0", false, false}}, {"eth0"}, NetworkReachability::NotReachable},
        {{{"eth0", true, false}}, {}, NetworkReachability::NotReachable},
        {{{"eth0", true, false}}, {"tun9"}, NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemReachability::Classify(c.interfaces, c.routes), c.expected);
}

TEST(SystemReachability, AFixedSettingAnswersInsteadOfTheSystem) {
    for (auto fixed : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                       NetworkReachability::ReachableViaLocalAreaNetwork}) {
        SystemReachability reachability(fixed);
        EXPECT_EQ(reachability.Current(), fixed);
        EXPECT_EQ(reachability.IsReachable(), fixed != NetworkReachability::NotReachable);
    }
    SystemReachability reachability(NetworkReachability::NotReachable);
    // A fixed answer can be replaced later, and the next query already returns the new one.
    reachability.SetFixed(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(reachability.Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST(Reachability, SettingWordsReadBack) {
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork})
        EXPECT_EQ(sdk::ReachabilityFromSetting(sdk::ReachabilitySettingName(r)), r);
    // A word that is not one of the setting names gives no value, so the caller can tell a
    // mistyped setting from NotReachable.
    EXPECT_FALSE(sdk::ReachabilityFromSetting("wifi"));
}

TEST(ScriptedReachability, AnswersWhatWasSet) {
    sdk::ScriptedReachability reachability;
    // A new scripted service starts out reachable, so tests need to set it only when they want to
    // be offline.
    EXPECT_TRUE(reachability.IsReachable());
    reachability.Set(NetworkReachability::NotReachable);
    EXPECT_EQ(reachability.Current(), NetworkReachability::NotReachable);
}

}  // namespace
