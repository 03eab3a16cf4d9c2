#pragma once
// What the ad service says about its ads: the unit kinds, the information passed with every event,
// the errors of loads and showings, and a rewarded ad's reward.

#include <string>
#include <string_view>

namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded, MediumRectangle };

// The short names the service reports in AdInfo::adFormat ("BANNER", "INTER", "REWARDED", "MREC").
std::string_view AdFormatName(AdFormat format);

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

struct AdInfo {
    std::string adUnitId;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // what the game passed to the show call; empty for loads
    double revenue = 0.0;   // US dollars of this impression; 0 until it is shown
};

enum class AdErrorCode {
    NoFill,          // no ad to give this time; loading again may fill
    NoNetwork,       // the device is offline
    NotInitialized,  // a call before the initialised callback
    NotReady,        // shown without a loaded ad
    AlreadyShowing,  // another full-screen ad is on screen
    DisplayFailed,   // the loaded ad could not be put on screen
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

}  // namespace sdk
