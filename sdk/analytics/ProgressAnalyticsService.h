#pragma once
// The progress analytics service as the game calls it: progression, design and ad events, remote
// configuration values as text with their readiness, and a link through which the service records
// the revenue of the ad service's impressions by itself. Events sent before Initialize are dropped
// with a warning, as the real service does. Remote values are handed over as the service holds
// them: a value that is not what the game expects is the game's to reject.

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class AdService;

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, FailedShow, Clicked, RewardReceived };
enum class AdType { Interstitial, RewardedVideo, Banner };

std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view AdActionName(AdAction action);
std::string_view AdTypeName(AdType type);

class ProgressAnalyticsService {
public:
    virtual ~ProgressAnalyticsService() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void AddDesignEvent(const std::string& eventId) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& networkName,
                            const std::string& adUnitId) = 0;

    virtual bool IsRemoteConfigsReady() const = 0;
    // Nothing when the key is absent or the configuration is not ready yet.
    virtual std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) const = 0;

    // Linking the same service again keeps one link.
    virtual void LinkAdImpressions(AdService& ads) = 0;

    // Fired from the main loop when the remote configuration has arrived.
    engine::Event<void()> remoteConfigsUpdated;
};

}  // namespace sdk
