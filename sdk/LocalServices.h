#pragma once
// The services of a desktop run, built from the services configuration: the event log in the data
// folder, the placeholder ads, progress analytics with remote configuration from a file, app
// analytics, attribution, the review flow and the operating system's reachability.
//
// Wiring a run (the set outlives the World that pumps it):
//   std::vector<std::string> errors, playerErrors;
//   auto setup = sdk::LocalServices::SetupFor(contentFolder, dataFolder, errors, &playerErrors);
//   (errors: bad shipped content, stop; playerErrors: report and go on)
//   sdk::LocalServices services(std::move(setup));
//   sdk::Services::Install(&services);
//   world.AddSubsystem<sdk::ServicePump>();

#include "sdk/CallbackQueue.h"
#include "sdk/EventLog.h"
#include "sdk/ServiceSet.h"
#include "sdk/ServicesConfig.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/analytics/LocalAppAnalytics.h"
#include "sdk/analytics/LocalProgressAnalytics.h"
#include "sdk/attribution/LocalAttribution.h"
#include "sdk/network/SystemReachability.h"
#include "sdk/review/LocalReviewFlow.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sdk {

class LocalServices : public ServiceSet {
public:
    static constexpr const char* kRemoteConfigFileName = "remote_config.json";

    struct Setup {
        ServicesConfig config;
        std::filesystem::path dataFolder;           // empty: events in memory, no player remote file
        std::filesystem::path defaultRemoteConfig;  // read when the data folder has no remote file
    };

    // The shipped configuration (<content>/config/services.json) under the data folder's
    // services.json; problems are appended one line each, the player file's to overrideErrors when
    // given (see ServicesConfig::Load).
    static Setup SetupFor(const std::filesystem::path& contentFolder, const std::filesystem::path& dataFolder,
                          std::vector<std::string>& errors,
                          std::vector<std::string>* overrideErrors = nullptr);

    explicit LocalServices(Setup setup);

    CallbackQueue& Queue() override { return _queue; }
    LocalAdService& Ads() override { return _ads; }
    LocalProgressAnalytics& ProgressAnalytics() override { return _progressAnalytics; }
    LocalAppAnalytics& AppAnalytics() override { return _appAnalytics; }
    LocalAttribution& Attribution() override { return _attribution; }
    LocalReviewFlow& Review() override { return _review; }
    SystemReachability& Network() override { return _network; }

    EventLog& Events() { return _events; }
    const ServicesConfig& Config() const { return _config; }

private:
    static std::vector<std::filesystem::path> RemoteFiles(const Setup& setup);

    // Declared in the order they depend on one another, so they go away in the reverse.
    ServicesConfig _config;
    CallbackQueue _queue;
    EventLog _events;
    SystemReachability _network;
    LocalAdService _ads;
    LocalProgressAnalytics _progressAnalytics;
    LocalAppAnalytics _appAnalytics;
    LocalAttribution _attribution;
    LocalReviewFlow _review;
};

}  // namespace sdk
