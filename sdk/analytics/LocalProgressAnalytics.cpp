/*
 * Waits out the configured delay after initialisation, then takes the first remote configuration
 * file that exists and hands its values to the base class. While offline the fetch puts itself
 * back in the queue, and once online it ends in one delivery, even when there is nothing to
 * deliver.
 */
#include "sdk/analytics/LocalProgressAnalytics.h"

#include "engine/core/Log.h"
#include "sdk/analytics/RemoteConfigFile.h"
#include "sdk/network/Reachability.h"

namespace sdk {

LocalProgressAnalytics::LocalProgressAnalytics(EventLog& log, CallbackQueue& queue,
                                               ProgressAnalyticsConfig config,
                                               std::vector<std::filesystem::path> remoteConfigFiles,
                                               const Reachability* network)
    : ProgressAnalyticsBase(log, queue),
      _config(config),
      _files(std::move(remoteConfigFiles)),
      _network(network) {}

void LocalProgressAnalytics::OnInitialized() {
    if (!_config.remoteConfigDelaySeconds) return;  // configured never to arrive
    // Queued under `this`, the key the base destructor cancels by.
    Queue().PostAfter(this, *_config.remoteConfigDelaySeconds, [this] { Fetch(); });
}

void LocalProgressAnalytics::Fetch() {
    if (_network && !_network->IsReachable()) {
        Queue().PostAfter(this, kOfflineRetrySeconds, [this] { Fetch(); });
        return;
    }
    std::error_code ec;
    for (const auto& file : _files) {
        // With an error code `exists` doesn't throw; a path that can't be checked counts as
        // absent.
        if (!std::filesystem::exists(file, ec)) continue;
        std::string error;
        auto values = RemoteConfigFile::Read(file, error);
        if (!values) {
            engine::Log::Error("Remote configuration {}", error);
            // A broken file still ends the search, so later files are not tried.
            values.emplace();
        }
        DeliverRemoteConfigs(std::move(*values));
        return;
    }
    engine::Log::Info("Remote configuration: no file, so no values");
    DeliverRemoteConfigs({});
}

}  // namespace sdk
