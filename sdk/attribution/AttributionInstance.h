#pragma once
// The install-attribution service's instance for one SDK key, as the game calls it.

#include <string>

namespace sdk {

class AttributionInstance {
public:
    virtual ~AttributionInstance() = default;
    virtual const std::string& SdkKey() const = 0;
    virtual void OptIn() = 0;
    virtual void Connect() = 0;
    // Takes the ad service's paid impressions from now on; asking again keeps one subscription.
    virtual void SubscribeAdImpressions() = 0;
    // The postback conversion value, 0 to 63; others are refused with a warning.
    virtual void UpdatePostbackConversionValue(int value) = 0;
};

}  // namespace sdk
