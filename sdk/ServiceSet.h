#pragma once
// One run's outside services, with the queue through which they report to the main loop.

namespace sdk {

class CallbackQueue;
class AdService;
class ProgressAnalyticsService;
class AppAnalyticsService;
class AttributionService;
class ReviewFlow;
class Reachability;

class ServiceSet {
public:
    virtual ~ServiceSet() = default;
    virtual CallbackQueue& Queue() = 0;
    virtual AdService& Ads() = 0;
    virtual ProgressAnalyticsService& ProgressAnalytics() = 0;
    virtual AppAnalyticsService& AppAnalytics() = 0;
    virtual AttributionService& Attribution() = 0;
    virtual ReviewFlow& Review() = 0;
    virtual Reachability& Network() = 0;
};

}  // namespace sdk
