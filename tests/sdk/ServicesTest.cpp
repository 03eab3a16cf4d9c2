// The services as a run uses them: built from the shipped configuration, installed, and pumped by
// the World's frame loop.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/LocalServices.h"
#include "sdk/ScriptedServices.h"
#include "sdk/ServicePump.h"
#include "sdk/Services.h"
#include "support/Recorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const std::string kBanner = "00112233aabbccdd";
const std::string kRewarded = "fedcba9876543210";

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Quick timings and a fixed network, over the shipped file.
std::unique_ptr<sdk::LocalServices> QuickLocalServices(const test::TempFolder& data) {
    // Written as the player's override in the data folder, so anything not named here still comes
    // from the shipped file. The full fill rate, fixed seed and "local" network keep the outcome
    // from depending on chance or on the machine's connection.
    Write(data / "services.json", R"({
        "ads": {"initializeDelaySeconds": 0.1, "loadDelaySeconds": 0.2, "fillRate": 1, "rewardedSeconds": 1,
                "seed": 5},
        "progressAnalytics": {"remoteConfigDelaySeconds": 0.5},
        "appAnalytics": {"checkDelaySeconds": 0},
        "network": {"reachability": "local"}})");
    std::vector<std::string> errors;
    auto setup = sdk::LocalServices::SetupFor(RAZORLINE_CONTENT_DIR, data.Path(), errors);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    return std::make_unique<sdk::LocalServices>(setup);
}

class ServicesTest : public ::testing::Test {
protected:
    // The installed set is process-wide and held by plain pointer, while the sets belong to the
    // test bodies, so the pointer must not carry over to the next test.
    void TearDown() override { sdk::Services::ResetForTests(); }
};

TEST_F(ServicesTest, WithNoneInstalledTheDoublesAnswerAndSaySo) {
    // Starts from nothing installed, so the one warning counted below belongs to the first
    // Current() call.
    sdk::Services::ResetForTests();
    engine::LogCapture capture;
    sdk::ServiceSet& first = sdk::Services::Current();
    EXPECT_NE(dynamic_cast<sdk::ScriptedServices*>(&first), nullptr);
    // The fallback set is made once: the second call returns the same object and adds no second
    // warning.
    EXPECT_EQ(&sdk::Services::Current(), &first);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);

    sdk::ScriptedServices mine;
    sdk::Services::Install(&mine);
    EXPECT_EQ(&sdk::Services::Ads(), &mine.Ads());
    EXPECT_EQ(&sdk::Services::Network(), &mine.Network());
    // Installing null returns to the fallback that already exists instead of building a new one.
    sdk::Services::Install(nullptr);
    EXPECT_EQ(&sdk::Services::Current(), &first);
}

TEST_F(ServicesTest, ShippedConfigurationBuildsALocalSetWithItsLogInTheDataFolder) {
    test::TempFolder data;
    std::vector<std::string> errors;
    // Declared after the folder and so destroyed before it; the set with its open log does not
    // outlive the folder object.
    sdk::LocalServices services(sdk::LocalServices::SetupFor(RAZORLINE_CONTENT_DIR, data.Path(), errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(services.Events().IsPersistent());
    EXPECT_EQ(services.Events().File(), data / "events.db");
    EXPECT_FALSE(services.Config().attribution.sdkKey.empty());
}

TEST_F(ServicesTest, ReachabilitySettingOverridesTheSystem) {
    struct Case {
        const char* setting;
        sdk::NetworkReachability expected;
    };
    // "system" is left out, as its answer would depend on the machine running the test.
    for (Case c : {Case{"none", sdk::NetworkReachability::NotReachable},
                   Case{"carrier", sdk::NetworkReachability::ReachableViaCarrierDataNetwork},
                   Case{"local", sdk::NetworkReachability::ReachableViaLocalAreaNetwork}}) {
        test::TempFolder data;
        Write(data / "services.json",
              std::string(R"({"network": {"reachability": ")") + c.setting + R"("}})");
        std::vector<std::string> errors;
        sdk::LocalServices services(sdk::LocalServices::SetupFor(RAZORLINE_CONTENT_DIR, data.Path(), errors));
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(services.Network().Current(), c.expected) << c.setting;
    }
}

TEST_F(ServicesTest, OfflineByTheSettingTheAdsFailToLoadAndTheConfigurationWaits) {
    test::TempFolder data;
    // All delays are zero, so the missing network is the only thing left that can hold anything
    // back.
    Write(data / "services.json", R"({"ads": {"initializeDelaySeconds": 0, "loadDelaySeconds": 0},
        "progressAnalytics": {"remoteConfigDelaySeconds": 0}, "network": {"reachability": "none"}})");
    std::vector<std::string> errors;
    sdk::LocalServices services(sdk::LocalServices::SetupFor(RAZORLINE_CONTENT_DIR, data.Path(), errors));
    sdk::AdError error;
    services.Ads().rewarded.loadFailed.Connect([&](const std::string&, const sdk::AdError& e) { error = e; });
    double now = 0.0;
    // Stands in for the main loop without a World: each step moves one running clock on by 1/60 s
    // and drains the queue, so 120 steps are 2 seconds.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) services.Queue().Drain(now += 1.0 / 60.0);
    };
    services.Ads().Initialize();
    services.ProgressAnalytics().Initialize();
    frames(2);
    EXPECT_TRUE(services.Ads().IsInitialized()) << "start-up works offline";
    services.Ads().LoadRewardedAd(kRewarded);
    frames(120);
    EXPECT_EQ(error.code, sdk::AdErrorCode::NoNetwork);
    // Even with a delay of zero the configuration is still waiting after those 2 seconds.
    EXPECT_FALSE(services.ProgressAnalytics().IsRemoteConfigsReady());

    // Only the network changes here. Initialize is not called again, so the request already
    // waiting has to finish by itself.
    services.Network().SetFixed(sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
    frames(120);
    EXPECT_TRUE(services.ProgressAnalytics().IsRemoteConfigsReady());
}

TEST_F(ServicesTest, CallbacksArriveFromTheFrameLoopAlsoWhileGameTimeIsStopped) {
    test::TempFolder data;
    auto services = QuickLocalServices(data);
    sdk::Services::Install(services.get());
    engine::World world;
    test::UseSceneBuilders(world, {[](engine::Scene&) {}});
    ASSERT_TRUE(world.LoadSceneNow(0));
    // The pump ties the World's frames to the callback queue; without it none of the callbacks
    // below would arrive.
    world.AddSubsystem<sdk::ServicePump>();

    auto& ads = services->Ads();
    std::vector<std::string> seen;
    ads.rewarded.receivedReward.Connect(
        [&](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { seen.push_back("reward"); });
    ads.rewarded.hidden.Connect([&](const std::string&, const sdk::AdInfo&) { seen.push_back("hidden"); });
    services->ProgressAnalytics().Initialize();
    // Linked before an ad is shown, so that its impression reaches the log searched at the end.
    services->ProgressAnalytics().LinkAdImpressions(ads);
    ads.Initialize();
    // At 1/60 s a frame, 12 frames are 0.2 s, past the 0.1 s start-up delay. In the same way the
    // 20 frames below cover the 0.2 s load and the 70 frames the 1 s countdown.
    world.StepFrames(12);
    ASSERT_TRUE(ads.IsInitialized());
    ads.LoadRewardedAd(kRewarded);
    engine::Time::timeScale = 0.0f;  // a paused game: loads and the countdown run on real time
    world.StepFrames(20);
    ASSERT_TRUE(ads.IsRewardedAdReady(kRewarded));
    ads.ShowRewardedAd(kRewarded);
    world.StepFrames(70);
    ASSERT_TRUE(ads.CurrentPlaceholder());
    // The countdown earns the reward but does not close the ad; it stays up until CloseAd is
    // called.
    EXPECT_TRUE(ads.CurrentPlaceholder()->rewardEarned);
    EXPECT_TRUE(ads.CloseAd());
    world.StepFrames(2);
    // The order matters to callers: the reward is delivered before the ad is reported hidden.
    EXPECT_EQ(seen, (std::vector<std::string>{"reward", "hidden"}));
    EXPECT_TRUE(services->ProgressAnalytics().IsRemoteConfigsReady());
    EXPECT_EQ(services->ProgressAnalytics().GetRemoteConfigsValueAsString("ad_set"), "0")
        << "the shipped default";
    // The time scale is global, so a value of zero left behind would stop game time in later
    // tests.
    engine::Time::timeScale = 1.0f;

    std::ostringstream printed;
    // The set is still alive, so the listing is read from the file while its own log has it open.
    // The quick settings give no revenue, so the 0.008 comes from the layers beneath them.
    ASSERT_TRUE(sdk::PrintEventLog(printed, services->Events().File()));
    EXPECT_NE(printed.str().find("progress_analytics impression     REWARDED revenue=0.008"),
              std::string::npos)
        << printed.str();
}

namespace bannerscene {

struct BannerSwitch : engine::Behaviour {
    bool show = true;
    // Acts in Start because the scene builder sets show after AddComponent has returned; acting
    // any earlier would use the default true.
    void Start() override {
        show ? sdk::Services::Ads().ShowBanner(kBanner) : sdk::Services::Ads().HideBanner(kBanner);
    }
};

}  // namespace bannerscene

TEST_F(ServicesTest, BannerKeepsItsStateAcrossSceneLoads) {
    test::TempFolder data;
    auto local = QuickLocalServices(data);
    sdk::ScriptedServices scripted;
    // The list type is spelled out because the two pointers have different types and a bare braced
    // list could not be deduced. Both kinds of set must behave alike.
    for (sdk::ServiceSet* set : std::initializer_list<sdk::ServiceSet*>{local.get(), &scripted}) {
        sdk::Services::Install(set);
        // FindBanner is reached through the shared base class. Casting to a reference throws if
        // the service is of another type, so it cannot go on with a null pointer.
        auto& ads = dynamic_cast<sdk::AdServiceBase&>(set->Ads());
        engine::World world;
        auto withSwitch = [](bool show) {
            return [show](engine::Scene&) {
                engine::GameObject::Create("Banner switch")->AddComponent<bannerscene::BannerSwitch>()->show =
                    show;
            };
        };
        // Scene 0 is the empty start, 1 shows the banner, 2 leaves it alone and 3 hides it.
        test::UseSceneBuilders(
            world, {[](engine::Scene&) {}, withSwitch(true), [](engine::Scene&) {}, withSwitch(false)});
        ASSERT_TRUE(world.LoadSceneNow(0));
        world.AddSubsystem<sdk::ServicePump>();
        ads.Initialize();
        world.StepFrames(12);
        ads.CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
        ads.SetBannerBackgroundColor(kBanner, engine::Color::black);
        world.StepFrames(20);

        std::vector<bool> drawn;
        // Scene 2 is visited once after showing and once after hiding. Visiting 1, 2, 3, 2, 1
        // gives shown, kept shown, hidden, kept hidden, shown again.
        for (int scene : {1, 2, 3, 2, 1}) {
            engine::SceneManager::LoadScene(scene);
            world.StepFrames(3);
            // Looked up afresh after every load instead of keeping a pointer across scene changes.
            const auto* banner = ads.FindBanner(kBanner);
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(banner->position, sdk::BannerPosition::BottomCenter);
            EXPECT_EQ(banner->background, engine::Color::black);
            drawn.push_back(banner->Drawn());
        }
        EXPECT_EQ(drawn, (std::vector<bool>{true, true, false, false, true}));
        // Takes the set out before the next round installs its own, so each round starts without
        // one.
        sdk::Services::Install(nullptr);
    }
}

}  // namespace
