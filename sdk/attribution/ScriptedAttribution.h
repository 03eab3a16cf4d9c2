#pragma once
// Attribution for tests: the local service over its own in-memory log, read back for assertions,
// configured with a test key unless given one.

#include "sdk/OwnedEventLog.h"
#include "sdk/attribution/LocalAttribution.h"

namespace sdk {

class ScriptedAttribution : private OwnedEventLog, public LocalAttribution {
public:
    explicit ScriptedAttribution(AdService* ads, std::string configuredKey = std::string(32, 'T'))
        : LocalAttribution(ownedLog, ads, std::move(configuredKey)) {}
    std::vector<LoggedEvent> Events() const { return ownedLog.Read(); }
};

}  // namespace sdk
