/*
 * Converts haptic kinds to and from names through one table indexed by enum value, so the table
 * must keep the enum's order.
 */
#include "engine/audio/HapticKind.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, kHapticKindCount> kNames = {
    "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
    "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",
};

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    int i = static_cast<int>(kind);
    // A value outside the table, such as -1 or 9, reads as Selection.
    return i >= 0 && i < kHapticKindCount ? kNames[i] : std::string_view("Selection");
}

std::optional<HapticKind> HapticKindFromName(std::string_view name) {
    for (int i = 0; i < kHapticKindCount; ++i)
        if (kNames[i] == name) return static_cast<HapticKind>(i);
    return std::nullopt;
}

}  // namespace engine
