#pragma once
// A set of test doubles: every service scripted, reporting through the set's own queue.

#include "sdk/CallbackQueue.h"
#include "sdk/ServiceSet.h"
#include "sdk/ads/ScriptedAdService.h"
#include "sdk/analytics/ScriptedAppAnalytics.h"
#include "sdk/analytics/ScriptedProgressAnalytics.h"
#include "sdk/attribution/ScriptedAttribution.h"
#include "sdk/network/ScriptedReachability.h"
#include "sdk/review/ScriptedReviewFlow.h"

namespace sdk {

class ScriptedServices : public ServiceSet {
public:
    ScriptedServices() = default;

    CallbackQueue& Queue() override { return _queue; }
    ScriptedAdService& Ads() override { return _ads; }
    ScriptedProgressAnalytics& ProgressAnalytics() override { return _progressAnalytics; }
    ScriptedAppAnalytics& AppAnalytics() override { return _appAnalytics; }
    ScriptedAttribution& Attribution() override { return _attribution; }
    ScriptedReviewFlow& Review() override { return _review; }
    ScriptedReachability& Network() override { return _network; }

private:
    // Declared in the order they depend on one another, so they go away in the reverse.
    CallbackQueue _queue;
    ScriptedReachability _network;
    ScriptedAdService _ads{_queue};
    ScriptedProgressAnalytics _progressAnalytics{_queue};
    ScriptedAppAnalytics _appAnalytics;
    ScriptedAttribution _attribution{&_ads};
    ScriptedReviewFlow _review;
};

}  // namespace sdk
