// The revenue of paid impressions: the saved total, the conversion value its whole cents make, the
// app analytics impression event and the attribution connect.

#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/AdRevenueReporter.h"
#include "game/Scripts/Managers/AttributionManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <locale>
#include <thread>

namespace {

// Tests either use Make, which waits for the app analytics check, or build their own object when
// they need a component left out or the check held. Revenue is fed in by invoking the service's
// revenuePaid events or the handler directly, so no ad has to be shown.
class AdRevenueTest : public ::testing::Test {
  protected:
    // The ad service's object as the start-up scene has it: ads, revenue reporter, attribution.
    AdManager& Make(bool start = true) {
        // All three components are added while the object is inactive, so they come to life
        // together on activation and none misses another that is added later.
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        o->SetActive(false);
        AdManager* ads = o->AddComponent<AdManager>();
        reporter = o->AddComponent<AdRevenueReporter>();
        o->AddComponent<AttributionManager>();
        o->SetActive(true);
        flow.Frames(1);  // the attribution connect, at its start
        if (start) {
            ads->InitializeSDK();
            flow.Frames(2);
            WaitForCheck();
        }
        return *ads;
    }
    // The check finishes in real time and not by stepping frames, so this sleeps: up to about 2 s
    // for the first recorded event, then up to 0.5 s for the reporter to turn ready. Running out
    // of time is not reported here, so a test that depends on the result asserts
    // IsAppAnalyticsReady itself.
    void WaitForCheck() {
        for (int i = 0; i < 400 && flow.services.AppAnalytics().Events().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (int i = 0; i < 100 && !reporter->IsAppAnalyticsReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // There is no instance before the first connect, so callers check the result for null before
    // they use it.
    sdk::RecordedAttributionInstance* Attribution() {
        return flow.services.Attribution().FindInstance(flow.services.Attribution().ConfiguredSdkKey());
    }
    // The recorder keeps the value as text in the event's name, and the order of sending is kept.
    std::vector<int> ConversionValues() {
        std::vector<int> out;
        for (const auto& e : flow.services.Attribution().Events())
            if (e.kind == "conversion_value") out.push_back(std::stoi(e.name));
        return out;
    }
    // The start-up check leaves a record in the same list, which WaitForCheck relies on, so the
    // kind must be filtered before impressions are counted.
    std::vector<sdk::LoggedEvent> Impressions() {
        std::vector<sdk::LoggedEvent> out;
        for (const auto& e : flow.services.AppAnalytics().Events())
            if (e.kind == "event") out.push_back(e);
        return out;
    }
    // The unit id is fixed, whatever unit the caller names in Invoke. This lets a test tell which
    // of the two ids ends up in a log line or an event.
    static sdk::AdInfo Paid(double revenue) {
        sdk::AdInfo info;
        info.adUnitId = "b71e0d4c9a2f6e35";
        info.adFormat = "INTER";
        info.networkName = "Scripted";
        info.networkPlacement = "inter_1";
        info.revenue = revenue;
        return info;
    }
    test::FlowWorld flow;
    // Null until Make has run; WaitForCheck reads through it.
    AdRevenueReporter* reporter = nullptr;
};

// Cents are cut off, not rounded: 0.0199 gives 1 and 0.625 gives 62. Plain truncation of the
// product is not enough, though, because 0.29 * 100 comes out just below 29 in binary floating
// point and would give 28; 0.57 has the same trouble. Anything from 63 cents up gives 63.
TEST_F(AdRevenueTest, TheConversionValueIsTheTotalsWholeCentsUpTo63) {
    struct Case {
        double revenue;
        int value;
    };
    for (const Case c :
         {Case{0.0, 0}, Case{0.009, 0}, Case{0.003 + 0.003 + 0.003, 0}, Case{0.011, 1}, Case{0.012, 1},
          Case{0.0199, 1}, Case{0.02, 2}, Case{0.29, 29}, Case{0.57, 57}, Case{0.625, 62}, Case{0.63, 63},
          Case{0.70, 63}, Case{12.5, 63}}) {
        SCOPED_TRACE(c.revenue);
        EXPECT_EQ(AdManager::CalculateConversionValue(c.revenue), c.value);
    }
}

TEST_F(AdRevenueTest, APaidImpressionSendsTheConversionValueOnlyWhenItRises) {
    struct Case {
        const char* what;
        double start;
        std::vector<double> impressions;
        std::vector<std::vector<int>> sent;  // after each impression, everything sent so far
    };
    for (const Case& c : {Case{"0.004 + 0.007", 0.004, {0.007}, {{1}}},
                          Case{"four of 0.003", 0.0, {0.003, 0.003, 0.003, 0.003}, {{}, {}, {}, {1}}},
                          Case{"0.625 to 0.70, then more", 0.625, {0.075, 0.05, 1.0}, {{63}, {63}, {63}}}}) {
        SCOPED_TRACE(c.what);
        test::FlowWorld f;
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        AdManager* ads = o->AddComponent<AdManager>();
        o->AddComponent<AttributionManager>();
        // The attribution connect happens on this frame. Without it the conversion values would be
        // held back with a warning.
        f.Frames(1);
        AdManager::SetTotalRevenue(c.start);
        double total = c.start;
        for (size_t i = 0; i < c.impressions.size(); ++i) {
            ads->OnAdRevenuePaidEvent("b71e0d4c9a2f6e35", Paid(c.impressions[i]));
            // Adds in the same order as the code under test, so both sums gather the same rounding
            // errors and can be compared closely.
            total += c.impressions[i];
            std::vector<int> sent;
            for (const auto& e : f.services.Attribution().Events())
                if (e.kind == "conversion_value") sent.push_back(std::stoi(e.name));
            EXPECT_EQ(sent, c.sent[i]) << "after impression " << i;
            EXPECT_DOUBLE_EQ(AdManager::TotalRevenue(), total);
        }
    }
}

// The total is saved as text, so a player's number format could change it. The global locale is
// switched to a decimal comma to show that the writer and the reader both ignore it.
TEST_F(AdRevenueTest, TheTotalIsDecimalTextWithAPointWhateverTheNumberFormat) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the new facet and frees it. The former global locale is kept,
    // since the setting holds for the whole process and would reach later tests.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    AdManager::SetTotalRevenue(0.625);
    EXPECT_EQ(engine::Prefs::GetString(AdManager::PREFS_TOTAL_REVENUE), "0.625");
    EXPECT_EQ(AdManager::TotalRevenue(), 0.625);
    // The sum is 0.30000000000000004 and not 0.3, so it survives only if enough digits are
    // written.
    AdManager::SetTotalRevenue(0.1 + 0.2);
    EXPECT_EQ(AdManager::TotalRevenue(), 0.1 + 0.2) << "read back exactly";
    std::locale::global(before);

    struct Case {
        const char* stored;
        double total;
        bool warns;
    };
    // A comma from older text is read as a decimal point, without a warning. Text that is empty,
    // no number, or has anything left over, such as "0.5x", counts as 0 as a whole and names the
    // key in a warning.
    for (const Case c : {Case{"0.004", 0.004, false}, Case{"0,004", 0.004, false}, Case{"12", 12.0, false},
                         Case{"", 0.0, true}, Case{"lots", 0.0, true}, Case{"0.5x", 0.0, true}}) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture log;
        engine::Prefs::SetString(AdManager::PREFS_TOTAL_REVENUE, c.stored);
        EXPECT_EQ(AdManager::TotalRevenue(), c.total);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "\"TotalRevenue\""), c.warns);
    }
    // A key that does not exist is a case apart from the empty text above.
    engine::Prefs::DeleteKey(AdManager::PREFS_TOTAL_REVENUE);
    EXPECT_EQ(AdManager::TotalRevenue(), 0.0) << "nothing saved yet";
}

TEST_F(AdRevenueTest, StartUpOrderAndEveryUnitKindsRevenueReachesTotalAndReporter) {
    AdManager& ads = Make();
    EXPECT_TRUE(ads.PrivacyPromptClosed);
    ASSERT_TRUE(reporter->IsAppAnalyticsReady());
    // The analytics start comes before the reporter's check.
    EXPECT_TRUE(flow.services.ProgressAnalytics().IsInitialized());
    ASSERT_NE(Attribution(), nullptr);
    EXPECT_EQ(Attribution()->ConnectCount(), 1);

    sdk::AdService& service = flow.services.Ads();
    // Four payments of 0.004 bring the total to 0.004, 0.008, 0.012 and 0.016. Only the third
    // reaches a new whole cent, hence the single conversion value of 1, while each of the four is
    // reported as an impression.
    service.banner.revenuePaid.Invoke("3f9a2c7d1e4b8a60", Paid(0.004));
    service.interstitial.revenuePaid.Invoke("b71e0d4c9a2f6e35", Paid(0.004));
    service.rewarded.revenuePaid.Invoke("5c8e1a7f3d9b0246", Paid(0.004));
    service.mediumRectangleRevenuePaid.Invoke("0000000000000000", Paid(0.004));
    EXPECT_NEAR(AdManager::TotalRevenue(), 0.016, 1e-12);
    EXPECT_EQ(ConversionValues(), std::vector<int>{1});
    EXPECT_EQ(Impressions().size(), 4u);
}

// The platform and source names differ so that a mix-up would show: ad_platform comes from the ad
// service, ad_source from the impression. Likewise ad_unit_name is the id inside the AdInfo, while
// the log line carries the id passed with the event.
TEST_F(AdRevenueTest, TheImpressionEventCarriesSixParametersInOrder) {
    flow.services.Ads().SetNetworkName("Placeholder");
    Make();
    engine::LogCapture log;
    sdk::AdInfo info = Paid(0.008);
    info.networkName = "Filler";
    flow.services.Ads().rewarded.revenuePaid.Invoke("5c8e1a7f3d9b0246", info);
    std::vector<sdk::LoggedEvent> impressions = Impressions();
    ASSERT_EQ(impressions.size(), 1u);
    const sdk::LoggedEvent& e = impressions[0];
    EXPECT_EQ(e.name, "ad_impression");
    EXPECT_EQ(e.params, (std::vector<sdk::EventParam>{{"value", 0.008},
                                                      {"currency", std::string("USD")},
                                                      {"ad_platform", std::string("Placeholder")},
                                                      {"ad_source", std::string("Filler")},
                                                      {"ad_unit_name", std::string("b71e0d4c9a2f6e35")},
                                                      {"ad_format", std::string("INTER")}}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "[AppAnalytics] Logged ad_impression: 0.008 USD (Filler)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Received impression data - 0.008 - 5c8e1a7f3d9b0246 - inter_1"));
}

// In one case the check never ends, in the other it ends with missing dependencies. Either way the
// reporter only warns, while the total and the conversion value, 1 for 0.011, do not depend on it.
TEST_F(AdRevenueTest, BeforeOrWithoutAppAnalyticsTheTotalStillCounts) {
    struct Case {
        const char* what;
        sdk::DependencyStatus status;
        bool hold;
    };
    for (const Case c : {Case{"check still running", sdk::DependencyStatus::Available, true},
                         Case{"dependencies missing", sdk::DependencyStatus::UnavailableMissing, false}}) {
        SCOPED_TRACE(c.what);
        test::FlowWorld f;
        engine::LogCapture log;
        f.services.AppAnalytics().SetStatus(c.status);
        if (c.hold) f.services.AppAnalytics().HoldChecks();
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        AdManager* ads = o->AddComponent<AdManager>();
        AdRevenueReporter* r = o->AddComponent<AdRevenueReporter>();
        o->AddComponent<AttributionManager>();
        f.Frames(1);
        ads->InitializeSDK();
        f.Frames(2);
        // A held check leaves nothing to wait for; only the failing one has to be given real time
        // to finish.
        if (!c.hold)
            for (int i = 0; i < 400 && f.services.AppAnalytics().Events().empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        f.services.Ads().interstitial.revenuePaid.Invoke("b71e0d4c9a2f6e35", Paid(0.011));
        EXPECT_FALSE(r->IsAppAnalyticsReady());
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning,
                         "[AppAnalytics] Ad revenue event received, but app analytics is not ready yet."));
        EXPECT_NEAR(AdManager::TotalRevenue(), 0.011, 1e-12);
        std::vector<int> sent;
        for (const auto& e : f.services.Attribution().Events())
            if (e.kind == "conversion_value") sent.push_back(std::stoi(e.name));
        EXPECT_EQ(sent, std::vector<int>{1});
        if (!c.hold) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                     "[AppAnalytics] Could not resolve dependencies: missing"));
        }
        // Lets a held check finish before its world is destroyed at the end of this turn.
        f.services.AppAnalytics().Release();
    }
}

TEST_F(AdRevenueTest, AttributionConnectsAtStartAndOnEachReturnToTheForeground) {
    engine::GameObject* o = engine::GameObject::Create("Attribution");
    AttributionManager* attribution = o->AddComponent<AttributionManager>();
    // Adding the component connects nothing yet; the instance appears with the first frame.
    EXPECT_EQ(AttributionManager::instance, nullptr);
    flow.Frames(1);
    ASSERT_NE(Attribution(), nullptr);
    EXPECT_EQ(AttributionManager::instance, Attribution());
    EXPECT_TRUE(Attribution()->IsOptedIn());
    EXPECT_EQ(Attribution()->ConnectCount(), 1);
    EXPECT_EQ(Attribution()->SubscribeCalls(), 1);
    attribution->OnApplicationPause(true);
    EXPECT_EQ(Attribution()->ConnectCount(), 1) << "going to the background connects nothing";
    // A return to the foreground opts in and connects again on the existing instance. It neither
    // fetches a new one nor subscribes a second time, as the list of calls below shows.
    attribution->OnApplicationPause(false);
    EXPECT_EQ(Attribution()->ConnectCount(), 2);
    std::vector<std::string> calls;
    for (const auto& e : flow.services.Attribution().Events())
        if (e.kind == "call") calls.push_back(e.name);
    EXPECT_EQ(calls, (std::vector<std::string>{"instance", "opt_in", "connect", "subscribe_impressions",
                                               "opt_in", "connect"}))
        << "one subscription to the ad service's impressions";
}

TEST_F(AdRevenueTest, AConversionValueBeforeAnyConnectIsNotSent) {
    engine::LogCapture log;
    // Starts at value 0, so the 0.02 that follows is a rise to 2 and would be sent if there were a
    // connection.
    AdManager::SetTotalRevenue(0.0);
    engine::GameObject* o = engine::GameObject::Create("Ad Manager");
    // No AttributionManager is added, so no connect can take place. The revenue must still be
    // saved, since the total does not wait for attribution.
    o->AddComponent<AdManager>()->OnAdRevenuePaidEvent("b71e0d4c9a2f6e35", Paid(0.02));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "conversion value 2 before the first connect"));
    EXPECT_NEAR(AdManager::TotalRevenue(), 0.02, 1e-12);
}

}  // namespace
