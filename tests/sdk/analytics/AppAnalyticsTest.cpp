/*
 * Tests two app analytics services through the same calls: start the dependency check, wait on its
 * future, log events, then read back what was recorded. The local service writes into an EventLog,
 * which the tests query by source and kind, while the scripted one keeps its own list and can hold
 * a check until released. An event is recorded when the check has come back Available, collection
 * is on and its names and parameter count pass the rules. The tests therefore wait for the check
 * before logging, except where the early call is the point.
 */
#include "engine/core/Log.h"
#include "sdk/analytics/LocalAppAnalytics.h"
#include "sdk/analytics/ScriptedAppAnalytics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using sdk::DependencyStatus;
using sdk::EventParam;

// A generous bound on waiting for a worker thread; reaching it means the check never completed.
constexpr auto kPatience = std::chrono::seconds(10);

// Dependency checks and events share one source in the log, so counting one kind needs this
// filter. The order of the log is kept.
std::vector<sdk::LoggedEvent> Logged(const sdk::EventLog& log, const char* kind) {
    std::vector<sdk::LoggedEvent> out;
    for (auto& e : log.Read("app_analytics"))
        if (e.kind == kind) out.push_back(e);
    return out;
}

TEST(LocalAppAnalytics, CheckCompletesOnAWorkerThreadAndSetsTheReadinessFlag) {
    struct Case {
        DependencyStatus status;
        bool ready;
    };
    for (Case c :
         {Case{DependencyStatus::Available, true}, Case{DependencyStatus::UnavailableMissing, false}}) {
        sdk::EventLog log;
        sdk::AppAnalyticsConfig config;
        config.checkDelaySeconds = 0.05;
        config.dependencyStatus = c.status;
        sdk::LocalAppAnalytics analytics(log, config);
        std::atomic<bool> isReady{false};
        // Not atomic, unlike isReady: the worker writes it, so it may be read here only once the
        // future is ready.
        std::thread::id ranOn;
        auto done = analytics.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
            ranOn = std::this_thread::get_id();
            if (status == DependencyStatus::Available) {
                isReady = true;
                analytics.SetAnalyticsCollectionEnabled(true);
            }
        });
        // ASSERT rather than EXPECT, because the reads below rely on the callback having finished.
        ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
        EXPECT_NE(ranOn, std::this_thread::get_id()) << "the continuation runs on the worker";
        EXPECT_EQ(isReady.load(), c.ready);
        auto checks = Logged(log, "dependency_check");
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].name, sdk::DependencyStatusName(c.status));
    }
}

TEST(LocalAppAnalytics, EventsKeepTheirNamedParametersInOrder) {
    sdk::EventLog log;
    sdk::LocalAppAnalytics analytics(log, {.checkDelaySeconds = 0.0});
    // An empty callback is accepted; the future alone tells when the check is over.
    analytics.CheckAndFixDependenciesAsync({}).wait();
    const std::vector<EventParam> params = {{"value", 0.011},
                                            {"currency", std::string("USD")},
                                            {"ad_platform", std::string("Mediation")},
                                            {"ad_source", std::string("Placeholder")},
                                            {"ad_unit_name", std::string("0123456789abcdef")},
                                            {"ad_format", std::string("INTER")}};
    analytics.LogEvent("ad_impression", params);
    auto events = Logged(log, "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    // Vector equality goes position by position, so a reordered parameter fails as surely as a
    // changed one.
    EXPECT_EQ(events[0].params, params);
}

TEST(LocalAppAnalytics, CollectionSwitchAndReadinessGateEvents) {
    sdk::EventLog log;
    sdk::LocalAppAnalytics analytics(log, {.checkDelaySeconds = 0.0, .collectionEnabled = false});
    engine::LogCapture capture;
    // The check has not been started yet, so this one is refused for readiness and warned about.
    analytics.LogEvent("early");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "before its dependencies"));
    analytics.CheckAndFixDependenciesAsync({}).wait();
    EXPECT_FALSE(analytics.IsAnalyticsCollectionEnabled());
    // Ready by now, but collection was configured off and finishing the check did not switch it
    // on.
    analytics.LogEvent("while_off");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("while_on");
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("off_again");
    auto events = Logged(log, "event");
    // Four events were sent and one is left, so switching collection on does not bring back the
    // earlier ones.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "while_on");
}

TEST(AppAnalyticsNames, FollowTheServicesRules) {
    struct Case {
        std::string name;
        bool valid;
    };
    // A letter must come first, three prefixes are reserved, and the length limit lies between the
    // last two cases: 40 characters pass, 41 do not.
    for (const Case& c :
         {Case{"ad_impression", true}, Case{"a", true}, Case{"", false}, Case{"1st", false},
          Case{"_x", false}, Case{"has space", false}, Case{"app_analytics_x", false},
          Case{"device_x", false}, Case{"session_x", false}, Case{std::string(40, 'a'), true}, Case{std::string(41, 'a'), false}})
        EXPECT_EQ(sdk::AppAnalyticsBase::IsValidName(c.name), c.valid) << c.name;
}

TEST(LocalAppAnalytics, EventsBreakingTheRulesAreDropped) {
    sdk::EventLog log;
    sdk::LocalAppAnalytics analytics(log, {.checkDelaySeconds = 0.0});
    analytics.CheckAndFixDependenciesAsync({}).wait();
    std::vector<EventParam> tooMany;
    // Makes p0 to p25, 26 parameters and one too many. The pop_back below leaves 25, which is
    // accepted.
    for (int i = 0; i < 26; ++i) tooMany.push_back({"p" + std::to_string(i), 1LL});
    engine::LogCapture capture;
    analytics.LogEvent("bad name");
    analytics.LogEvent("good", {{"bad param", 1LL}});
    analytics.LogEvent("good", tooMany);
    tooMany.pop_back();
    analytics.LogEvent("good", tooMany);
    // One warning each for the bad event name, the bad parameter name and the 26 parameters; the
    // fourth call passes silently.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
    EXPECT_EQ(Logged(log, "event").size(), 1u);
}

TEST(LocalAppAnalytics, CallsFromManyThreadsAreAllTaken) {
    sdk::EventLog log;
    sdk::LocalAppAnalytics analytics(log, {.checkDelaySeconds = 0.0});
    analytics.CheckAndFixDependenciesAsync({}).wait();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&analytics, t] {
            for (int i = 0; i < 40; ++i) {
                analytics.SetAnalyticsCollectionEnabled(true);
                // The cast picks the long long alternative, which std::get<long long> asks for
                // below; it throws on any other.
                analytics.LogEvent("thread_" + std::to_string(t), {{"i", static_cast<long long>(i)}});
            }
        });
    for (auto& t : threads) t.join();
    auto events = Logged(log, "event");
    // 8 threads times 40 events.
    ASSERT_EQ(events.size(), 320u);
    std::vector<long long> next(8, 0);
    for (auto& e : events) {
        // "thread_" has 7 characters, so "thread_3" gives 3.
        int t = std::stoi(e.name.substr(7));
        // Threads may interleave freely, but the values of one thread must read 0, 1, 2 and so on
        // up to 39.
        EXPECT_EQ(std::get<long long>(e.params[0].value), next[t]++) << "each thread's events in its order";
    }
}

TEST(ScriptedAppAnalytics, HeldCheckCompletesWhenReleasedWithTheScriptedStatus) {
    sdk::ScriptedAppAnalytics analytics;
    analytics.SetStatus(DependencyStatus::UnavailableUpdating);
    analytics.HoldChecks();
    // -1 stands for a callback that has not run.
    std::atomic<int> status{-1};
    auto done =
        analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = static_cast<int>(s); });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(status.load(), -1);
    analytics.Release();
    ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(status.load(), static_cast<int>(DependencyStatus::UnavailableUpdating));
    // The check is complete but its status was not Available, so the event is refused and the
    // check stays the sole record.
    analytics.LogEvent("dropped");
    EXPECT_TRUE(analytics.Events().size() == 1u && analytics.Events()[0].kind == "dependency_check");
}

TEST(ScriptedAppAnalytics, AHeldCheckDoesNotOutliveTheService) {
    // Declared outside the block because the callback writes it while the service is being
    // destroyed.
    std::atomic<bool> ran{false};
    {
        sdk::ScriptedAppAnalytics analytics;
        analytics.HoldChecks();
        analytics.CheckAndFixDependenciesAsync([&](DependencyStatus) { ran = true; });
    }
    EXPECT_TRUE(ran.load()) << "going away releases and finishes the check";
}

}  // namespace
