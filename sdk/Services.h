#pragma once
// The game's one access point to the outside services: static calls forwarded to the installed
// set (as engine::Prefs does for the preference store). With none installed they reach a
// process-wide set of test doubles, so game code runs in unit tests without set-up; the first such
// use logs a warning, since a real run should always install its set.

#include "sdk/ServiceSet.h"

namespace sdk {

struct Services {
    // The set stays owned by the caller and must outlive its installation; nullptr uninstalls.
    static void Install(ServiceSet* set);
    static ServiceSet& Current();
    // Uninstalls any set and replaces the fallback doubles with fresh ones.
    static void ResetForTests();

    static CallbackQueue& Queue() { return Current().Queue(); }
    static AdService& Ads() { return Current().Ads(); }
    static ProgressAnalyticsService& ProgressAnalytics() { return Current().ProgressAnalytics(); }
    static AppAnalyticsService& AppAnalytics() { return Current().AppAnalytics(); }
    static AttributionService& Attribution() { return Current().Attribution(); }
    static ReviewFlow& Review() { return Current().Review(); }
    static Reachability& Network() { return Current().Network(); }
};

}  // namespace sdk
