#pragma once
// Attribution of a desktop run: instances record into the event log and take the ad service's
// impressions. A key that is not 32 upper-case letters and digits is warned about, not refused.

#include "sdk/attribution/AttributionService.h"
#include "sdk/attribution/RecordedAttributionInstance.h"

#include <map>
#include <memory>
#include <string>

namespace sdk {

class LocalAttribution : public AttributionService {
public:
    // Both must outlive the service; ads may be null.
    LocalAttribution(EventLog& log, AdService* ads, std::string configuredKey)
        : _log(log), _ads(ads), _configuredKey(std::move(configuredKey)) {}

    const std::string& ConfiguredSdkKey() const override { return _configuredKey; }
    RecordedAttributionInstance& GetInstance(const std::string& sdkKey) override;
    // Only instances asked for so far; nullptr otherwise.
    RecordedAttributionInstance* FindInstance(const std::string& sdkKey) const;

    static bool IsWellFormedKey(const std::string& sdkKey);

private:
    EventLog& _log;
    AdService* _ads;
    std::string _configuredKey;
    std::map<std::string, std::unique_ptr<RecordedAttributionInstance>> _instances;
};

}  // namespace sdk
