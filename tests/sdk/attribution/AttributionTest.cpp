/*
 * Checks the attribution service, which hands out one instance per key and records what each
 * instance is asked to do. A test takes an instance by key, opts in, connects and subscribes, then
 * reads the records back from the event log. Paid impressions come from the scripted ad service,
 * and an instance counts them only from its subscription onwards. Creating an instance is itself
 * recorded, so that record comes before the others. Subscribing again is harmless, and conversion
 * values outside the range leave the last accepted one in place.
 */
#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "sdk/ServicesConfig.h"
#include "sdk/ads/ScriptedAdService.h"
#include "sdk/attribution/LocalAttribution.h"
#include "sdk/attribution/ScriptedAttribution.h"

#include <gtest/gtest.h>

namespace {

using sdktest::Loop;

// The key comes from the shipped configuration, as the game's own code takes it.
std::string ConfiguredKey() {
    std::vector<std::string> errors;
    auto config =
        sdk::ServicesConfig::Load(sdk::ServicesConfig::ContentFile(RAZORLINE_CONTENT_DIR), {}, errors);
    return config.attribution.sdkKey;
}

// The attribution service receives the log and a pointer to the ad service, so both are declared
// before it and outlive it.
struct Fixture {
    sdk::CallbackQueue queue;
    Loop loop{queue};
    sdk::ScriptedAdService ads{queue};
    sdk::EventLog log;
    sdk::LocalAttribution attribution{log, &ads, ConfiguredKey()};

    // One paid impression of each full-screen kind and a banner.
    void PayImpressions() {
        // The subscription test runs this twice on one fixture. The second run again gives one
        // banner and one rewarded impression, although the ads are already initialised and the
        // banner already exists.
        ads.Initialize();
        loop.Frame();
        ads.CreateBanner("b", sdk::BannerPosition::BottomCenter);
        ads.ShowBanner("b");
        ads.LoadRewardedAd("r");
        // The rewarded ad has to finish loading before it can be shown, so frames must run between
        // the two calls.
        loop.Frames(2);
        ads.ShowRewardedAd("r");
        loop.Frame();
        ads.CloseAd();
        loop.Frame();
    }
};

TEST(LocalAttribution, OneInstancePerKey) {
    Fixture f;
    const std::string& key = f.attribution.ConfiguredSdkKey();
    EXPECT_EQ(key, ConfiguredKey());
    auto& a = f.attribution.GetInstance(key);
    auto& b = f.attribution.GetInstance(key);
    // The addresses are compared, because two equal but separate instances would split the counts.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.SdkKey(), key);
    // Looking up an unknown key returns null and does not create an instance, unlike GetInstance.
    EXPECT_EQ(f.attribution.FindInstance("OTHERKEY"), nullptr);
}

TEST(LocalAttribution, MalformedKeyIsWarnedAbout) {
    Fixture f;
    engine::LogCapture capture;
    // A malformed key is only warned about. The call still returns an instance.
    f.attribution.GetInstance("lowercase-key");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not 32 upper-case letters and digits"));
    EXPECT_FALSE(sdk::LocalAttribution::IsWellFormedKey("lowercase-key"));
    EXPECT_TRUE(sdk::LocalAttribution::IsWellFormedKey(ConfiguredKey()));
}

TEST(LocalAttribution, ConnectSequenceIsRecorded) {
    Fixture f;
    auto& instance = f.attribution.GetInstance(ConfiguredKey());
    instance.OptIn();
    instance.Connect();
    instance.SubscribeAdImpressions();
    EXPECT_TRUE(instance.IsOptedIn());
    EXPECT_EQ(instance.ConnectCount(), 1);
    std::vector<std::string> names;
    for (auto& e : f.log.Read("attribution")) names.push_back(e.name);
    // The first name comes from GetInstance and the other three from the calls, in the order they
    // were made.
    EXPECT_EQ(names, (std::vector<std::string>{"instance", "opt_in", "connect", "subscribe_impressions"}));
}

TEST(LocalAttribution, ImpressionSubscriptionIsCountedAndIdempotent) {
    Fixture f;
    auto& instance = f.attribution.GetInstance(ConfiguredKey());
    f.PayImpressions();
    EXPECT_EQ(instance.ImpressionCount(), 0) << "nothing before subscribing";
    for (int i = 0; i < 3; ++i) {  // the game connects again at each return to the foreground
        instance.Connect();
        instance.SubscribeAdImpressions();
    }
    // Three subscriptions that each listened would count six impressions here. The expected two
    // show that only the first one took effect, while SubscribeCalls still counts all three.
    f.PayImpressions();
    EXPECT_EQ(instance.SubscribeCalls(), 3);
    EXPECT_EQ(instance.ImpressionCount(), 2) << "one banner and one rewarded impression, each once";
    int logged = 0;
    // The comparison adds 1 for each impression record and 0 for the others.
    for (auto& e : f.log.Read("attribution")) logged += e.kind == "impression";
    EXPECT_EQ(logged, 2);
}

TEST(LocalAttribution, ConversionValueAcceptsZeroToSixtyThree) {
    struct Case {
        int value;
        bool accepted;
    };
    Fixture f;
    auto& instance = f.attribution.GetInstance(ConfiguredKey());
    EXPECT_EQ(instance.ConversionValue(), -1);
    int last = -1;
    // The order matters because a refused value must keep the one before it: after 63 is accepted,
    // both 64 and -1 leave 63. A new capture in each pass keeps the warning counts apart.
    for (Case c : {Case{0, true}, Case{1, true}, Case{63, true}, Case{64, false}, Case{-1, false}}) {
        engine::LogCapture capture;
        instance.UpdatePostbackConversionValue(c.value);
        if (c.accepted) last = c.value;
        EXPECT_EQ(instance.ConversionValue(), last) << c.value;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.accepted ? 0 : 1) << c.value;
    }
}

TEST(ScriptedAttribution, RecordsInItsOwnLog) {
    sdk::CallbackQueue queue;
    sdk::ScriptedAdService ads(queue);
    sdk::ScriptedAttribution attribution(&ads);
    EXPECT_TRUE(sdk::LocalAttribution::IsWellFormedKey(attribution.ConfiguredSdkKey()));
    attribution.GetInstance(attribution.ConfiguredSdkKey()).UpdatePostbackConversionValue(5);
    auto events = attribution.Events();
    // The first record is the creation of the instance and the second is the conversion value,
    // stored as text in its name.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, "conversion_value");
    EXPECT_EQ(events[1].name, "5");
}

}  // namespace
