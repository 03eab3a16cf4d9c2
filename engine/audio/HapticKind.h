#pragma once
// The predefined vibration cues, in the order data files number them (0 is the selection tick, so a
// field left unset plays it).

#include <optional>
#include <string_view>

namespace engine {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

inline constexpr int kHapticKindCount = 9;

std::string_view HapticKindName(HapticKind kind);
// Accepts the names above, as data files spell them ("MediumImpact").
std::optional<HapticKind> HapticKindFromName(std::string_view name);

}  // namespace engine
