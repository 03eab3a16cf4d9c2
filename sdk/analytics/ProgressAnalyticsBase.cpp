/*
 * Gates the events the game sends on initialisation, checks progression names and design event
 * ids, and appends what passes to the event log. Initialize opens the session in the log and then
 * lets the derived class arrange its remote configuration, which comes back through
 * DeliverRemoteConfigs and is served from a map. Impressions take their own route, from the link's
 * callback straight to the log.
 */
#include "sdk/analytics/ProgressAnalyticsBase.h"

#include "engine/core/Log.h"

namespace sdk {

namespace {

bool IsNamePart(std::string_view part) {
    if (part.empty() || part.size() > 64) return false;
    for (char c : part) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Compared byte by byte, so a non-ASCII letter in UTF-8 fails at its first byte.
        if (!ok && std::string_view(" -_.()!?").find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

ProgressAnalyticsBase::ProgressAnalyticsBase(EventLog& log, CallbackQueue& queue)
    : _log(log), _queue(queue) {}

ProgressAnalyticsBase::~ProgressAnalyticsBase() {
    // Queued callbacks capture `this`, so they must be gone before the object is.
    _queue.Cancel(this);
}

bool ProgressAnalyticsBase::IsValidProgression(std::string_view name) {
    return IsNamePart(name);
}

bool ProgressAnalyticsBase::IsValidDesignEventId(std::string_view id) {
    int parts = 0;
    // Walks the id colon by colon. "a:b" checks "a", moves start to 2, then checks "b" and finds
    // no further colon. A trailing colon, as in "a:", leaves an empty last part, which is refused.
    for (size_t start = 0;; ++parts) {
        size_t end = id.find(':', start);
        if (!IsNamePart(id.substr(start, end == std::string_view::npos ? id.npos : end - start)))
            return false;
        // `parts` doesn't include the last part yet: five parts give 4 + 1 and pass, six give 5 +
        // 1 and fail.
        if (end == std::string_view::npos) return parts + 1 <= 5;
        start = end + 1;
    }
}

void ProgressAnalyticsBase::Initialize() {
    if (_initialized) {
        engine::Log::Warning("Progress analytics: initialised twice; the second call is ignored");
        return;
    }
    // Set before OnInitialized, so events a derived class sends from there are accepted and follow
    // the session start in the log.
    _initialized = true;
    _log.Append(kService, "session", "start");
    OnInitialized();
}

bool ProgressAnalyticsBase::Accepting(std::string_view what) const {
    if (!_initialized) engine::Log::Warning("Progress analytics: {} sent before initialising; dropped", what);
    return _initialized;
}

void ProgressAnalyticsBase::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (!Accepting("progression event " + progression)) return;
    if (!IsValidProgression(progression)) {
        engine::Log::Warning("Progress analytics: progression name \"{}\" is not valid; dropped",
                             progression);
        return;
    }
    _log.Append(kService, "progression", progression,
                {{"status", std::string(ProgressionStatusName(status))}});
}

void ProgressAnalyticsBase::AddDesignEvent(const std::string& eventId) {
    if (!Accepting("design event " + eventId)) return;
    if (!IsValidDesignEventId(eventId)) {
        engine::Log::Warning("Progress analytics: design event id \"{}\" is not valid; dropped", eventId);
        return;
    }
    _log.Append(kService, "design", eventId);
}

void ProgressAnalyticsBase::AddAdEvent(AdAction action, AdType type, const std::string& networkName,
                                   const std::string& adUnitId) {
    // Network name and ad unit id are recorded as given, with no name check.
    if (!Accepting("ad event")) return;
    _log.Append(
        kService, "ad", AdActionName(action),
        {{"adType", std::string(AdTypeName(type))}, {"network", networkName}, {"adUnitId", adUnitId}});
}

std::optional<std::string> ProgressAnalyticsBase::GetRemoteConfigsValueAsString(
    const std::string& key) const {
    // Not ready and key absent look alike here; IsRemoteConfigsReady tells them apart.
    if (!_ready) return std::nullopt;
    auto it = _remote.find(key);
    if (it == _remote.end()) return std::nullopt;
    return it->second;
}

void ProgressAnalyticsBase::DeliverRemoteConfigs(std::map<std::string, std::string> values) {
    // Replaces the whole map, so keys from an earlier delivery don't linger. Values and flag are
    // in place before the announcement is queued, so its listeners can read the new values at
    // once.
    _remote = std::move(values);
    _ready = true;
    _log.Append(kService, "remote_config", "ready", {{"keys", static_cast<long long>(_remote.size())}});
    _queue.Post(this, [this] { remoteConfigsUpdated.Invoke(); });
}

void ProgressAnalyticsBase::LinkAdImpressions(AdService& ads) {
    _impressions.Connect(ads, [this](AdFormat format, const std::string& adUnitId, const AdInfo& info) {
        _log.Append(kService, "impression", AdFormatName(format),
                    {{"revenue", info.revenue},
                     {"adUnitId", adUnitId},
                     {"network", info.networkName},
                     {"placement", info.networkPlacement}});
    });
}

}  // namespace sdk
