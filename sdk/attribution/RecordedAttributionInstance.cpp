/*
 * Turns each accepted attribution call into an event log entry and keeps counters and the last
 * conversion value beside it. Impressions arrive later through the callback that
 * SubscribeAdImpressions hands to the link.
 */
#include "sdk/attribution/RecordedAttributionInstance.h"

#include "engine/core/Log.h"

namespace sdk {

RecordedAttributionInstance::RecordedAttributionInstance(std::string sdkKey, EventLog& log, AdService* ads)
    : _key(std::move(sdkKey)), _log(log), _ads(ads) {}

void RecordedAttributionInstance::OptIn() {
    _optedIn = true;
    _log.Append(kService, "call", "opt_in");
}

void RecordedAttributionInstance::Connect() {
    ++_connects;
    // Logs the opt-in state at this moment as 0 or 1, so a Connect made before OptIn can be told
    // apart.
    _log.Append(kService, "call", "connect", {{"optedIn", static_cast<long long>(_optedIn)}});
}

void RecordedAttributionInstance::SubscribeAdImpressions() {
    ++_subscribeCalls;
    if (!_ads) {
        engine::Log::Warning("Attribution: no ad service to take impressions from");
        return;
    }
    // The subscription is logged only when Connect reports true, while _subscribeCalls has already
    // counted the attempt. The callback captures this, so it must not run after the instance is
    // gone.
    bool linked =
        _link.Connect(*_ads, [this](AdFormat format, const std::string& adUnitId, const AdInfo& info) {
            ++_impressions;
            _log.Append(kService, "impression", AdFormatName(format),
                        {{"revenue", info.revenue}, {"adUnitId", adUnitId}, {"network", info.networkName}});
        });
    if (linked) _log.Append(kService, "call", "subscribe_impressions");
}

void RecordedAttributionInstance::UpdatePostbackConversionValue(int value) {
    // Both ends are accepted: 0 and 63 pass, while -1 and 64 leave the previous value and the log
    // untouched.
    if (value < 0 || value > kMaxConversionValue) {
        engine::Log::Warning("Attribution: conversion value {} is outside 0..{}; ignored", value,
                             kMaxConversionValue);
        return;
    }
    _conversionValue = value;
    _log.Append(kService, "conversion_value", std::to_string(value));
}

}  // namespace sdk
