#pragma once
// Progress analytics of a desktop run: events go into the event log; the remote configuration is read
// from remote_config.json in the data folder (else the shipped default) once the configured real
// time after start-up has passed, and only while the network is reachable when a reachability is
// given (offline, it is tried again every second). A broken file is an error in the log, and the
// configuration then arrives empty, so every key reads as absent.

#include "sdk/ServicesConfig.h"
#include "sdk/analytics/ProgressAnalyticsBase.h"

#include <filesystem>
#include <vector>

namespace sdk {

class Reachability;

class LocalProgressAnalytics : public ProgressAnalyticsBase {
public:
    static constexpr double kOfflineRetrySeconds = 1.0;

    // The first file of `remoteConfigFiles` that exists is read. Everything given must outlive this.
    LocalProgressAnalytics(EventLog& log, CallbackQueue& queue, ProgressAnalyticsConfig config,
                       std::vector<std::filesystem::path> remoteConfigFiles,
                       const Reachability* network = nullptr);

protected:
    void OnInitialized() override;

private:
    void Fetch();

    ProgressAnalyticsConfig _config;
    std::vector<std::filesystem::path> _files;
    const Reachability* _network;
};

}  // namespace sdk
