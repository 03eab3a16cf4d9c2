/*
 * Waits out the configured delay on the check's worker thread, then answers the configured status.
 */
#include "sdk/analytics/LocalAppAnalytics.h"

#include <chrono>
#include <thread>

namespace sdk {

DependencyStatus LocalAppAnalytics::RunCheck() {
    std::this_thread::sleep_for(std::chrono::duration<double>(_config.checkDelaySeconds));
    return _config.dependencyStatus;
}

}  // namespace sdk
