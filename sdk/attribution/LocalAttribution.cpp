/*
 * Creates attribution instances on first request and keeps one per key in a map, so later calls
 * for that key return the same object.
 */
#include "sdk/attribution/LocalAttribution.h"

#include "engine/core/Log.h"

namespace sdk {

bool LocalAttribution::IsWellFormedKey(const std::string& sdkKey) {
    if (sdkKey.size() != 32) return false;
    for (char c : sdkKey)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

RecordedAttributionInstance& LocalAttribution::GetInstance(const std::string& sdkKey) {
    // Inserts an empty slot for a new key. The instance lives behind a unique_ptr owned by the
    // map, so returned references stay valid as more keys are added.
    auto& slot = _instances[sdkKey];
    if (!slot) {
        // Runs on first use of a key, so repeated requests do not repeat the warning.
        if (!IsWellFormedKey(sdkKey))
            engine::Log::Warning(
                "Attribution: SDK key of {} characters is not 32 upper-case letters and digits",
                sdkKey.size());
        slot = std::make_unique<RecordedAttributionInstance>(sdkKey, _log, _ads);
        _log.Append(RecordedAttributionInstance::kService, "call", "instance");
    }
    return *slot;
}

RecordedAttributionInstance* LocalAttribution::FindInstance(const std::string& sdkKey) const {
    auto it = _instances.find(sdkKey);
    return it == _instances.end() ? nullptr : it->second.get();
}

}  // namespace sdk
