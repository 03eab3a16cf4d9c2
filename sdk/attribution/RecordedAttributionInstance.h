#pragma once
// An attribution instance that writes every call and every impression it receives into an event
// log and counts them, which is all a local stand-in can do with them.

#include "sdk/EventLog.h"
#include "sdk/ads/ImpressionLink.h"
#include "sdk/attribution/AttributionInstance.h"

namespace sdk {

class AdService;

class RecordedAttributionInstance : public AttributionInstance {
public:
    static constexpr const char* kService = "attribution";
    static constexpr int kMaxConversionValue = 63;

    // The log and the ad service (when given) must outlive the instance.
    RecordedAttributionInstance(std::string sdkKey, EventLog& log, AdService* ads);

    const std::string& SdkKey() const override { return _key; }
    void OptIn() override;
    void Connect() override;
    void SubscribeAdImpressions() override;
    void UpdatePostbackConversionValue(int value) override;

    bool IsOptedIn() const { return _optedIn; }
    int ConnectCount() const { return _connects; }
    int SubscribeCalls() const { return _subscribeCalls; }
    int ImpressionCount() const { return _impressions; }
    // The last value accepted; -1 before any.
    int ConversionValue() const { return _conversionValue; }

private:
    std::string _key;
    EventLog& _log;
    AdService* _ads;
    ImpressionLink _link;
    bool _optedIn = false;
    int _connects = 0;
    int _subscribeCalls = 0;
    int _impressions = 0;
    int _conversionValue = -1;
};

}  // namespace sdk
