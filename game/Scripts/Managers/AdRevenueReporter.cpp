/*
 * Forwards the ad service's revenue signals to app analytics. Init starts an asynchronous
 * dependency check and subscribes one handler to four signals; the check's continuation raises a
 * shared atomic flag, and the handler reads that flag on each event to decide between logging and
 * dropping. OnDestroy takes the handlers off again, using a weak token to tell whether the ad
 * service still exists.
 */
#include "game/Scripts/Managers/AdRevenueReporter.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "sdk/Services.h"
#include "sdk/ads/AdService.h"
#include "sdk/analytics/AppAnalyticsService.h"

void AdRevenueReporter::Describe(engine::Fields<AdRevenueReporter>&) {}

void AdRevenueReporter::Init() {
    sdk::AppAnalyticsService& analytics = sdk::Services::AppAnalytics();
    // The continuation runs on the check's worker thread: it touches only the shared flag, the
    // service (safe from any thread) and the log.
    analytics.CheckAndFixDependenciesAsync(
        [ready = _isAppAnalyticsReady, &analytics](sdk::DependencyStatus status) {
            if (status == sdk::DependencyStatus::Available) {
                ready->store(true);
                analytics.SetAnalyticsCollectionEnabled(true);
                engine::Log::Info("[AppAnalytics] Initialized successfully.");
            } else {
                engine::Log::Error("[AppAnalytics] Could not resolve dependencies: {}",
                                   sdk::DependencyStatusName(status));
            }
        });
    SubscribeToRevenueEvents();
}

void AdRevenueReporter::SubscribeToRevenueEvents() {
    // A repeat call while the same service lives ends here, so no impression is logged twice. Once
    // the token has expired, the old pointer is stale and the handlers go onto the current
    // service.
    if (_ads && !_adsAlive.expired()) return;
    sdk::AdService& ads = sdk::Services::Ads();
    _ads = &ads;
    _adsAlive = ads.Lifetime();
    ads.interstitial.revenuePaid.Add(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    ads.rewarded.revenuePaid.Add(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    ads.banner.revenuePaid.Add(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    ads.mediumRectangleRevenuePaid.Add(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
}

void AdRevenueReporter::OnDestroy() {
    // The raw pointer may be followed only while the token holds. After that the signals have gone
    // with the service, and there is nothing to remove.
    if (!_ads || _adsAlive.expired()) return;
    _ads->interstitial.revenuePaid.Remove(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    _ads->rewarded.revenuePaid.Remove(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    _ads->banner.revenuePaid.Remove(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    _ads->mediumRectangleRevenuePaid.Remove(this, &AdRevenueReporter::OnAdRevenuePaidEvent);
    _ads = nullptr;
}

void AdRevenueReporter::OnAdRevenuePaidEvent(const std::string&, const sdk::AdInfo& info) {
    if (!_isAppAnalyticsReady->load()) {
        engine::Log::Warning("[AppAnalytics] Ad revenue event received, but app analytics is not ready yet.");
        return;
    }
    // The platform name comes from the ad service, the source from the impression itself, so the
    // two can differ.
    sdk::Services::AppAnalytics().LogEvent("ad_impression",
                                           {{"value", info.revenue},
                                            {"currency", std::string("USD")},
                                            {"ad_platform", sdk::Services::Ads().NetworkName()},
                                            {"ad_source", info.networkName},
                                            {"ad_unit_name", info.adUnitId},
                                            {"ad_format", info.adFormat}});
    engine::Log::Info("[AppAnalytics] Logged ad_impression: {} USD ({})", info.revenue, info.networkName);
}
