/*
 * Tests the progress analytics services on a simulated frame loop: records written to the event
 * log, name rules, remote configuration and ad impressions. Fixture ties a temporary folder,
 * callback queue, loop, log and local service together. Initialize records a session and starts
 * the wait for the remote configuration, and running the loop moves that wait on. Readiness comes
 * first and the updated signal on a later frame, so tests step frames between the two. The
 * scripted service becomes ready when told to, not by time.
 */
#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "sdk/ads/ScriptedAdService.h"
#include "sdk/analytics/LocalProgressAnalytics.h"
#include "sdk/analytics/ScriptedProgressAnalytics.h"
#include "sdk/network/ScriptedReachability.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using sdktest::Loop;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight after the call.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Members are built in the order declared and destroyed in reverse. The folder therefore comes
// first, as the log file lies in it, and the queue and log come before the service that is given
// them.
struct Fixture {
    // An empty list of files means remote_config.json in the fixture's own folder, which a test
    // can write once the fixture exists.
    explicit Fixture(sdk::ProgressAnalyticsConfig config = {}, std::vector<std::filesystem::path> files = {},
                     const sdk::Reachability* network = nullptr)
        : log(sdk::EventLog::FileIn(folder.Path())),
          analytics(log, queue, config, files.empty() ? std::vector{folder / "remote_config.json"} : files,
                    network) {
        analytics.remoteConfigsUpdated.Connect([this] { updatedAtFrame = loop.FrameNumber(); });
    }
    test::TempFolder folder;
    sdk::CallbackQueue queue;
    Loop loop{queue};
    sdk::EventLog log;
    sdk::LocalProgressAnalytics analytics;
    // Stays -1 until the updated signal arrives, so a value below zero means not yet.
    int updatedAtFrame = -1;
};

TEST(LocalProgressAnalytics, EventsGoIntoTheEventLogFile) {
    Fixture f;
    f.analytics.Initialize();
    f.analytics.AddProgressionEvent(sdk::ProgressionStatus::Start, "Level_007");
    f.analytics.AddProgressionEvent(sdk::ProgressionStatus::Fail, "Level_007");
    f.analytics.AddDesignEvent("InterstitialAd_Total.1");
    f.analytics.AddAdEvent(sdk::AdAction::RewardReceived, sdk::AdType::RewardedVideo, "Placeholder",
                           "fedcba9876543210");

    // A second log opened on the same file shows that the records reached the disk and not just
    // the first object.
    sdk::EventLog reopened(sdk::EventLog::FileIn(f.folder.Path()));
    auto events = reopened.Read("progress_analytics");
    // The session record from Initialize comes before the four events, so their indexes start at
    // 1.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, "session");
    EXPECT_EQ(events[1].kind, "progression");
    EXPECT_EQ(events[1].name, "Level_007");
    EXPECT_EQ(events[1].params, (std::vector<sdk::EventParam>{{"status", std::string("Start")}}));
    EXPECT_EQ(events[2].params, (std::vector<sdk::EventParam>{{"status", std::string("Fail")}}));
    EXPECT_EQ(events[3].kind, "design");
    EXPECT_EQ(events[3].name, "InterstitialAd_Total.1");
    EXPECT_EQ(events[4].kind, "ad");
    EXPECT_EQ(events[4].name, "RewardReceived");
    EXPECT_EQ(events[4].params,
              (std::vector<sdk::EventParam>{{"adType", std::string("RewardedVideo")},
                                            {"network", std::string("Placeholder")},
                                            {"adUnitId", std::string("fedcba9876543210")}}));
}

TEST(LocalProgressAnalytics, EventsBeforeStartUpAreDroppedWithAWarning) {
    Fixture f;
    engine::LogCapture capture;
    f.analytics.AddDesignEvent("Skin_Total.1");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "before initialising"));
    // Counts all sources: without Initialize there is not even a session record.
    EXPECT_EQ(f.log.Count(), 0);
}

TEST(ProgressAnalyticsNames, FollowTheServicesRules) {
    struct Case {
        const char* id;
        bool progression, design;
    };
    // Parts are split by colons: a progression takes up to four, a design event up to five, so
    // "a:b:c:d:e" passes as design alone. An empty part, as in "a::b", fails both.
    for (Case c :
         {Case{"Level_001", true, true}, Case{"Execution_4.True", true, true}, Case{"", false, false},
          Case{"a:b:c:d:e", false, true}, Case{"a:b:c:d:e:f", false, false}, Case{"a::b", false, false},
          Case{"Level/1", false, false}, Case{"(ok) yes!?", true, true}}) {
        EXPECT_EQ(sdk::ProgressAnalyticsBase::IsValidProgression(c.id), c.progression) << c.id;
        EXPECT_EQ(sdk::ProgressAnalyticsBase::IsValidDesignEventId(c.id), c.design) << c.id;
    }
    // 65 characters are one too many; substr(1) leaves 64, the longest part allowed.
    std::string long65(65, 'a');
    EXPECT_FALSE(sdk::ProgressAnalyticsBase::IsValidProgression(long65));
    EXPECT_TRUE(sdk::ProgressAnalyticsBase::IsValidProgression(long65.substr(1)));
}

TEST(LocalProgressAnalytics, InvalidNamesAreDropped) {
    Fixture f;
    f.analytics.Initialize();
    engine::LogCapture capture;
    f.analytics.AddDesignEvent("no/slashes");
    f.analytics.AddProgressionEvent(sdk::ProgressionStatus::Complete, "");
    EXPECT_EQ(f.log.Count("progress_analytics"), 1) << "only the session start";
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
}

TEST(LocalProgressAnalytics, RemoteConfigurationIsReadyAfterItsDelayWithValuesAsText) {
    Fixture f({.remoteConfigDelaySeconds = 2.0});
    Write(f.folder / "remote_config.json",
          R"({"ad_set": "2", "dpvp": 1, "bad": "two", "flag": true, "empty": "", "nested": {"a": 1}})");
    f.analytics.Initialize();
    // 1.9 s is just short of the 2 s delay; the 0.2 s run below brings the total to 2.1 s.
    f.loop.Run(1.9);
    EXPECT_FALSE(f.analytics.IsRemoteConfigsReady());
    // Tests that the optional holds nothing, which differs from holding empty text.
    EXPECT_FALSE(f.analytics.GetRemoteConfigsValueAsString("ad_set")) << "nothing before it is ready";
    f.loop.Run(0.2);
    ASSERT_TRUE(f.analytics.IsRemoteConfigsReady());
    struct Case {
        const char* key;
        std::optional<std::string> text;
    };
    // Numbers, booleans and objects come back as compact JSON text, strings without their quotes.
    // The key "empty" gives an empty string, while "absent" gives nullopt.
    for (const Case& c : {Case{"ad_set", "2"}, Case{"dpvp", "1"}, Case{"bad", "two"}, Case{"flag", "true"},
                          Case{"empty", ""}, Case{"nested", R"({"a":1})"}, Case{"absent", std::nullopt}})
        EXPECT_EQ(f.analytics.GetRemoteConfigsValueAsString(c.key), c.text) << c.key;
    EXPECT_GT(f.updatedAtFrame, 0);
}

TEST(LocalProgressAnalytics, UpdatedEventComesOnAFrameAfterReadiness) {
    Fixture f({.remoteConfigDelaySeconds = 0.0});
    f.analytics.Initialize();
    int readyFrame = -1;
    // Stops at the signal, or after five frames if it never comes.
    for (int i = 0; i < 5 && f.updatedAtFrame < 0; ++i) {
        f.loop.Frame();
        if (readyFrame < 0 && f.analytics.IsRemoteConfigsReady()) readyFrame = f.loop.FrameNumber();
    }
    // Also fails if nothing happened at all, since both are then -1.
    EXPECT_GT(f.updatedAtFrame, readyFrame);
}

TEST(LocalProgressAnalytics, MalformedFileIsAnErrorNamingItAndArrivesEmpty) {
    // One text is cut off; the other two are valid JSON but not objects, which counts as malformed
    // too.
    for (const char* text : {"{\"ad_set\": ", "[\"ad_set\"]", "3"}) {
        Fixture f({.remoteConfigDelaySeconds = 0.0});
        Write(f.folder / "remote_config.json", text);
        engine::LogCapture capture;
        f.analytics.Initialize();
        f.loop.Frames(2);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, (f.folder / "remote_config.json").string()))
            << text;
        // A bad file does not hold up readiness; the configuration is just empty.
        EXPECT_TRUE(f.analytics.IsRemoteConfigsReady()) << text;
        EXPECT_FALSE(f.analytics.GetRemoteConfigsValueAsString("ad_set")) << text;
    }
}

TEST(LocalProgressAnalytics, FirstExistingFileIsRead) {
    test::TempFolder other;
    Write(other / "default.json", R"({"ad_set": "1"})");
    for (bool playerFile : {false, true}) {
        test::TempFolder data;
        if (playerFile) Write(data / "remote_config.json", R"({"ad_set": "3"})");
        // The order of the list decides: with both files present the first wins and gives "3";
        // with the first missing the second gives "1".
        Fixture f({.remoteConfigDelaySeconds = 0.0}, {data / "remote_config.json", other / "default.json"});
        f.analytics.Initialize();
        f.loop.Frames(2);
        EXPECT_EQ(f.analytics.GetRemoteConfigsValueAsString("ad_set"), playerFile ? "3" : "1");
    }
}

TEST(LocalProgressAnalytics, NeverReadyWhenConfiguredSoOrWhileOffline) {
    {
        // No delay value means never, unlike 0.0, which is ready within a few frames.
        Fixture f({.remoteConfigDelaySeconds = std::nullopt});
        f.analytics.Initialize();
        f.loop.Run(30.0);
        EXPECT_FALSE(f.analytics.IsRemoteConfigsReady());
    }
    // Declared before the fixture, which keeps a pointer to it, so it is destroyed after it.
    sdk::ScriptedReachability network;
    network.Set(sdk::NetworkReachability::NotReachable);
    Fixture f({.remoteConfigDelaySeconds = 0.5}, {}, &network);
    f.analytics.Initialize();
    // Far beyond the 0.5 s delay, so being offline is what holds it back.
    f.loop.Run(20.0);
    EXPECT_FALSE(f.analytics.IsRemoteConfigsReady());
    network.Set(sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
    // One whole retry interval and a little more, so a retry falls inside the run wherever in the
    // interval the network came back.
    f.loop.Run(sdk::LocalProgressAnalytics::kOfflineRetrySeconds + 0.1);
    EXPECT_TRUE(f.analytics.IsRemoteConfigsReady());
}

TEST(LocalProgressAnalytics, ImpressionLinkRecordsEachPaidImpressionOnce) {
    Fixture f;
    sdk::ScriptedAdService ads(f.queue);
    ads.SetRevenue(sdk::AdFormat::Interstitial, 0.004);
    f.analytics.Initialize();
    f.analytics.LinkAdImpressions(ads);
    // Linked twice on purpose: a second link must not double the records.
    f.analytics.LinkAdImpressions(ads);
    ads.Initialize();
    // The ad service shares the fixture's queue, so frames are run between the steps to deliver
    // its callbacks.
    f.loop.Frame();
    ads.CreateBanner("b", sdk::BannerPosition::BottomCenter);
    ads.ShowBanner("b");
    ads.LoadInterstitial("i");
    f.loop.Frames(2);
    ads.ShowInterstitial("i");
    f.loop.Frame();
    ads.CloseAd();
    f.loop.Frame();

    std::vector<std::string> formats;
    for (auto& e : f.log.Read("progress_analytics"))
        if (e.kind == "impression") formats.push_back(e.name);
    // Doubled links would give four entries here.
    EXPECT_EQ(formats, (std::vector<std::string>{"BANNER", "INTER"}));
    // The interstitial was shown after the banner, so its record is the last.
    auto inter = f.log.Read("progress_analytics").back();
    EXPECT_EQ(inter.params[0], (sdk::EventParam{"revenue", 0.004}));
    EXPECT_EQ(inter.params[1], (sdk::EventParam{"adUnitId", std::string("i")}));
}

TEST(ScriptedProgressAnalytics, RemoteConfigurationArrivesOnlyWhenDelivered) {
    sdk::CallbackQueue queue;
    Loop loop(queue);
    sdk::ScriptedProgressAnalytics analytics(queue);
    bool updated = false;
    analytics.remoteConfigsUpdated.Connect([&] { updated = true; });
    analytics.Initialize();
    analytics.SetRemoteValue("ad_set", "x1");
    // A minute passes to show that time alone does not make this service ready.
    loop.Run(60.0);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady());
    analytics.MakeRemoteConfigsReady();
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    // Ready at once, but the signal waits in the queue for the next frame.
    EXPECT_FALSE(updated);
    loop.Frame();
    EXPECT_TRUE(updated);
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("ad_set"), "x1");

    analytics.AddDesignEvent("PVP_Games_Played_1");
    auto events = analytics.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "PVP_Games_Played_1");
}

}  // namespace
