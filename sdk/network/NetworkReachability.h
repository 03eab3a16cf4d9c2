#pragma once
// How the device reaches the network, as the game asks it: not at all, over carrier data, or over a
// local network (wired or wireless). Either of the last two counts as connected.

#include <optional>
#include <string_view>

namespace sdk {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The setting's words: "none", "carrier", "local".
std::string_view ReachabilitySettingName(NetworkReachability reachability);
std::optional<NetworkReachability> ReachabilityFromSetting(std::string_view text);

}  // namespace sdk
