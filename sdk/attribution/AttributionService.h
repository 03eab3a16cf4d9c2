#pragma once
// The install-attribution service: one instance per SDK key. The key is configuration
// (attribution.sdkKey in services.json), never written in code.

#include "sdk/attribution/AttributionInstance.h"

#include <string>

namespace sdk {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // The key this app is configured with.
    virtual const std::string& ConfiguredSdkKey() const = 0;
    // The same instance for the same key, for the life of the service.
    virtual AttributionInstance& GetInstance(const std::string& sdkKey) = 0;
};

}  // namespace sdk
