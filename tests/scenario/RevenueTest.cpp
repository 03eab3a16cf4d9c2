// Ad revenue through the real scenes: the ads a player sees pay, the app analytics impression events
// and the attribution conversion value follow.

#include "GameRun.h"

#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

// Follows ad revenue from the shown ad to the two services that hear of it, app analytics and
// attribution. Two helpers pull the impressions and the conversion values out of the services'
// recorded events, in the order sent, and the test reads them again after each ad. Prices are
// fixed before the launch, so the running total can be worked out by hand: 0.002, then 0.014, then
// 0.039.
std::vector<int> ConversionValues(test::GameRun& run) {
    std::vector<int> out;
    for (const auto& e : run.services.Attribution().Events())
        if (e.kind == "conversion_value") out.push_back(std::stoi(e.name));
    return out;
}

// Revenue and format of every impression app analytics was sent.
std::vector<std::pair<std::string, double>> Impressions(test::GameRun& run) {
    std::vector<std::pair<std::string, double>> out;
    // The parameters are read by position and type: 0 is the revenue as a double, 5 the format as
    // a string. If the event's parameters change order, these indexes must follow, and std::get
    // throws on a type that does not match.
    for (const auto& e : run.services.AppAnalytics().Events())
        if (e.kind == "event" && e.name == "ad_impression")
            out.emplace_back(std::get<std::string>(e.params[5].value), std::get<double>(e.params[0].value));
    return out;
}

TEST(Revenue, ShownAdsReachTheEventLogWithARisingConversionValue) {
    test::GameRun run;
    run.services.Ads().SetRevenue(sdk::AdFormat::Banner, 0.002);
    run.services.Ads().SetRevenue(sdk::AdFormat::Interstitial, 0.012);
    run.services.Ads().SetRevenue(sdk::AdFormat::Rewarded, 0.025);
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 2);  // displayed level 5, the first with interstitials
    // Marked as already shown, so that the review popup does not come up during this run.
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    run.LaunchToLevel();
    run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
    run.services.ProgressAnalytics().MakeRemoteConfigsReady();
    run.Frames(2);
    EXPECT_EQ(Impressions(run), (std::vector<std::pair<std::string, double>>{{"BANNER", 0.002}}))
        << "the banner, shown as the level was uncovered";
    EXPECT_TRUE(ConversionValues(run).empty()) << "not a whole cent yet";

    run.WinLevel();  // its reload shows an interstitial, which WinLevel closes
    // Guards the index below. More than two are allowed, as other impressions may follow the
    // interstitial.
    ASSERT_GE(Impressions(run).size(), 2u);
    EXPECT_EQ(Impressions(run)[1], (std::pair<std::string, double>{"INTER", 0.012}));
    std::vector<int> afterInterstitial = ConversionValues(run);
    ASSERT_FALSE(afterInterstitial.empty());
    // 0.002 + 0.012 = 0.014, which is one whole cent.
    EXPECT_EQ(afterInterstitial.back(), 1);

    run.TouchPlayfield();
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }));
    run.Seconds(0.5f);
    run.ReviveByWatchingAd();
    EXPECT_EQ(StateManager::currentState, State::Game);

    double paid = 0.0;
    for (const auto& [format, revenue] : Impressions(run)) paid += revenue;
    EXPECT_EQ(Impressions(run).back().first, "REWARDED");
    // The tolerance only absorbs rounding in the sums; an impression missed or counted twice would
    // be off by at least 0.002.
    EXPECT_NEAR(AdManager::TotalRevenue(), paid, 1e-12) << "every impression counted, once";
    std::vector<int> values = ConversionValues(run);
    EXPECT_EQ(values.back(), AdManager::CalculateConversionValue(paid));
    // 0.014 + 0.025 = 0.039 gives 3. It is a lower bound because further banner impressions may
    // add to the total.
    EXPECT_GE(values.back(), 3);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]) << "only rises are sent";
}

}  // namespace
