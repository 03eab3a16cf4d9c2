#pragma once
// App analytics of a desktop run: the dependency check takes the configured real time on its
// worker thread and answers the configured status; events go into the event log.

#include "sdk/ServicesConfig.h"
#include "sdk/analytics/AppAnalyticsBase.h"

namespace sdk {

class LocalAppAnalytics : public AppAnalyticsBase {
public:
    LocalAppAnalytics(EventLog& log, AppAnalyticsConfig config)
        : AppAnalyticsBase(log, config.collectionEnabled), _config(config) {}
    ~LocalAppAnalytics() override { JoinChecks(); }

protected:
    DependencyStatus RunCheck() override;

private:
    AppAnalyticsConfig _config;
};

}  // namespace sdk
