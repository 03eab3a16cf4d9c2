/*
 * Maps the enums to the words ProgressAnalyticsBase writes into the event log, so changing a word
 * here changes the logged data.
 */
#include "sdk/analytics/ProgressAnalyticsService.h"

namespace sdk {

// The view points at a string literal and stays valid for the whole run.
std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as a cast from 3.
    return "Undefined";
}

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::RewardReceived:
            return "RewardReceived";
    }
    return "Undefined";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Banner:
            return "Banner";
    }
    return "Undefined";
}

}  // namespace sdk
