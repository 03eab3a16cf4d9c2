#pragma once
// How the local services behave: the shipped file content/config/services.json, with the player's
// own services.json in the data folder laid over it field by field. A bad field (wrong type, out of
// range, unknown name) is an error naming the file and the field, and keeps the value from below.

#include "sdk/analytics/DependencyStatus.h"
#include "sdk/network/NetworkReachability.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct AdsConfig {
    double initializeDelaySeconds = 0.5;
    double loadDelaySeconds = 1.0;
    double fillRate = 1.0;             // share of loads that get an ad, 0..1
    int failFirstLoads = 0;            // the run's first loads that fail whatever the fill rate
    double displayFailRate = 0.0;      // share of showings that fail to display, 0..1
    double interstitialSeconds = 5.0;  // countdown before an interstitial may close
    double rewardedSeconds = 5.0;      // countdown before a rewarded ad pays
    bool autoClose = false;            // the placeholder closes itself when its countdown ends
    std::string networkName = "Placeholder";
    double bannerRevenue = 0.0002;  // US dollars per impression
    double interstitialRevenue = 0.004;
    double rewardedRevenue = 0.008;
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
    unsigned seed = 0;  // 0: a different sequence each run
};

struct ProgressAnalyticsConfig {
    // Real seconds after start-up until the remote configuration is ready; none: never ready.
    std::optional<double> remoteConfigDelaySeconds = 2.0;
};

struct AppAnalyticsConfig {
    double checkDelaySeconds = 0.1;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool collectionEnabled = true;  // before anyone switches it
};

struct AttributionConfig {
    std::string sdkKey;  // 32 upper-case letters and digits
};

struct ReviewConfig {
    double noticeSeconds = 3.0;
};

struct NetworkConfig {
    // Empty ("system" in the file) asks the operating system; "none", "carrier" or "local" fix the answer.
    std::optional<NetworkReachability> reachability;
};

struct ServicesConfig {
    AdsConfig ads;
    ProgressAnalyticsConfig progressAnalytics;
    AppAnalyticsConfig appAnalytics;
    AttributionConfig attribution;
    ReviewConfig review;
    NetworkConfig network;

    // The shipped file must exist; the override may be absent (an empty path skips it). Errors are
    // appended, one line each, "<file>: <field>: <what is wrong>"; the override's go to
    // overrideErrors when given, so a run can refuse bad shipped content yet start despite a bad
    // player file.
    static ServicesConfig Load(const std::filesystem::path& contentFile,
                               const std::filesystem::path& overrideFile, std::vector<std::string>& errors,
                               std::vector<std::string>* overrideErrors = nullptr);
    // Lays one file over `config`; false when the file cannot be read as a JSON object at all.
    static bool Apply(const std::filesystem::path& file, ServicesConfig& config,
                      std::vector<std::string>& errors);

    static std::filesystem::path ContentFile(const std::filesystem::path& contentFolder);
    static std::filesystem::path OverrideFile(const std::filesystem::path& dataFolder);
};

}  // namespace sdk
