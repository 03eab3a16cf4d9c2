/*
 * Gathers the settings and paths of a run, then builds the services on one shared queue and event
 * log.
 */
#include "sdk/LocalServices.h"

namespace sdk {

LocalServices::Setup LocalServices::SetupFor(const std::filesystem::path& contentFolder,
                                             const std::filesystem::path& dataFolder,
                                             std::vector<std::string>& errors,
                                             std::vector<std::string>* overrideErrors) {
    Setup setup;
    setup.config = ServicesConfig::Load(ServicesConfig::ContentFile(contentFolder),
                                        ServicesConfig::OverrideFile(dataFolder), errors, overrideErrors);
    setup.dataFolder = dataFolder;
    setup.defaultRemoteConfig = contentFolder / "config" / kRemoteConfigFileName;
    return setup;
}

// In order of preference: the data folder's file comes before the shipped one, and an empty folder
// or path is left out.
std::vector<std::filesystem::path> LocalServices::RemoteFiles(const Setup& setup) {
    std::vector<std::filesystem::path> files;
    if (!setup.dataFolder.empty()) files.push_back(setup.dataFolder / kRemoteConfigFileName);
    if (!setup.defaultRemoteConfig.empty()) files.push_back(setup.defaultRemoteConfig);
    return files;
}

// Members are built in declaration order, not list order, so _config, _queue and _events must stay
// declared ahead of the services given them.
LocalServices::LocalServices(Setup setup)
    : _config(setup.config),
      _network(_config.network.reachability),
      _ads(_queue, _config.ads, &_network),
      _progressAnalytics(_events, _queue, _config.progressAnalytics, RemoteFiles(setup), &_network),
      _appAnalytics(_events, _config.appAnalytics),
      _attribution(_events, &_ads, _config.attribution.sdkKey),
      _review(_events, _queue, _config.review) {
    // The log starts in memory and stays there without a data folder.
    if (!setup.dataFolder.empty()) _events.Open(EventLog::FileIn(setup.dataFolder));
}

}  // namespace sdk
