/*
 * Converts between the reachability enum and its setting words; parsing compares against the
 * naming function, so the words are written in one place.
 */
#include "sdk/network/NetworkReachability.h"

namespace sdk {

std::string_view ReachabilitySettingName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "local";
    }
    // Reached only by a value outside the enumerators.
    return "none";
}

std::optional<NetworkReachability> ReachabilityFromSetting(std::string_view text) {
    // The match is exact and case-sensitive: "carrier" is found, "Carrier" or an empty text gives
    // nullopt.
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork})
        if (text == ReachabilitySettingName(r)) return r;
    return std::nullopt;
}

}  // namespace sdk
