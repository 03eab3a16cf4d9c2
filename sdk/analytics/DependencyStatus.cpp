/*
 * Converts dependency statuses to short words and back. The switch in DependencyStatusName is the
 * one place that spells the words; the reverse lookup goes through kAll and compares against it,
 * so both directions agree.
 */
#include "sdk/analytics/DependencyStatus.h"

#include <array>

namespace sdk {

namespace {

// A status left out of this list would still have a name but could not be read back, so a new
// enumerator belongs here and in the switch.
constexpr std::array kAll = {
    DependencyStatus::Available,
    DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,
    DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission,
    DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableOther,
};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "available";
        case DependencyStatus::UnavailableDisabled:
            return "disabled";
        case DependencyStatus::UnavailableInvalid:
            return "invalid";
        case DependencyStatus::UnavailableMissing:
            return "missing";
        case DependencyStatus::UnavailablePermission:
            return "permission";
        case DependencyStatus::UnavailableUpdating:
            return "updating";
        case DependencyStatus::UnavailableUpdateRequired:
            return "update-required";
        case DependencyStatus::UnavailableOther:
            return "other";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "other";
}

// The match is exact, case included: "missing" is found, "Missing" gives nothing.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    for (DependencyStatus s : kAll)
        if (name == DependencyStatusName(s)) return s;
    return std::nullopt;
}

}  // namespace sdk
