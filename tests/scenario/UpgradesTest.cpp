// Upgrades through the real main scene: the start screen's panel bought with coins or by a rewarded ad,
// what the next level and the next start of the app make of it, and a level's bonus equip offer.

#include "GameRun.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

// Both prefixes end in a slash, so a row or one of its labels is simply appended, as in kPanel +
// "Health/Price".
const std::string kPanel = "Canvas/Safe Area/Start Screen/Upgrade Panel/";
const std::string kOffer = std::string(test::GameRun::kBonusScreen) + "/Panel/";

// Needs a launched run, since the ad unit's id is read from the live AdManager. It is called again
// before each tap that should show an ad, because readiness has to be awaited anew after one was
// shown. A failed wait leaves only this helper, and the caller's own assertion on CloseAd or
// GrantReward then stops the test.
void WaitForRewardedAd(test::GameRun& run) {
    ASSERT_TRUE(run.RunUntil([&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));
}

TEST(Upgrades, HealthBoughtWithCoinsRaisesTheHitPointsOfTheNextLevelsAndOfTheNextStart) {
    // Declared outside the first run's scope and before the second run, so the copied preferences
    // are still on disk for as long as the restarted game lives.
    test::TempFolder saved;
    std::filesystem::path carried;
    int startHP = 0;
    int coinsLeft = 0;
    {
        // The inner scope ends this run before the next begins. The managers are read through
        // static members, which do not say which run they belong to, so two runs must not overlap.
        test::GameRun run;
        run.Save(CurrencyManager::PREFS_COINS, 250);
        run.LaunchToLevel();
        // Hit points are compared with this starting value, so the test does not depend on the
        // hero's base figure.
        startHP = run.Hero().maxHP;
        EXPECT_EQ(run.TextOf(kPanel + "Health/Level"), "LEVEL 1");
        EXPECT_EQ(run.TextOf(kPanel + "Health/Price"), "100");
        EXPECT_FALSE(run.IsShown(kPanel + "Health/Free"));

        run.Tap(kPanel + "Health");
        // 250 coins less the price of 100 leave 150, and the next level's price rises to 115.
        EXPECT_EQ(CurrencyManager::Coins(), 150);
        EXPECT_EQ(run.Saved(UpgradeManager::PREFS_HP_LEVEL), 2);
        EXPECT_EQ(run.Hero().maxHP, startHP + 1) << "at once, on the hero waiting to start";
        EXPECT_EQ(run.TextOf(kPanel + "Health/Level"), "LEVEL 2");
        EXPECT_EQ(run.TextOf(kPanel + "Health/Price"), "115");
        // The whole list is compared, so a second purchase event or one for an ad would fail here.
        EXPECT_EQ(run.DesignEvents(), (std::vector<std::string>{"Health_Total.1"}));

        run.WinLevel();
        EXPECT_EQ(run.Hero().maxHP, startHP + 1) << "the next level";
        // The expected sum is put together from the balance before collecting and the reward the
        // game reports, so it holds whatever the level pays.
        EXPECT_EQ(CurrencyManager::Coins(), run.coinsBeforeCollect + run.Game().CashReward());
        coinsLeft = CurrencyManager::Coins();
        // The game quits before its preferences are copied, so the copy is what a closed app
        // leaves behind for the next start.
        run.session->Quit();
        carried = run.CopyPreferences(saved.Path());
    }
    test::GameRun restarted(carried);
    restarted.LaunchToLevel();
    EXPECT_EQ(UpgradeManager::HPLevel(), 2);
    EXPECT_EQ(restarted.Hero().maxHP, startHP + 1);
    EXPECT_EQ(CurrencyManager::Coins(), coinsLeft) << "the price stayed paid";
    EXPECT_EQ(restarted.TextOf(kPanel + "Health/Level"), "LEVEL 2");
}

TEST(Upgrades, ShortOfCoinsARewardedAdPaysTheHealthUpgradeAndAnEarlyCloseNothing) {
    test::GameRun run;
    // 40 coins are below the price of 100, so a coin purchase is out of reach throughout this test
    // and a raised level must come from an ad.
    run.Save(CurrencyManager::PREFS_COINS, 40);
    run.LaunchToLevel();
    int startHP = run.Hero().maxHP;
    EXPECT_TRUE(run.IsShown(kPanel + "Health/Free")) << "the free marker in place of the price";
    EXPECT_FALSE(run.IsShown(kPanel + "Health/Price"));
    EXPECT_TRUE(run.IsShown(kPanel + "Ammo/Free")) << "the ammunition row shows it too";
    WaitForRewardedAd(run);

    run.Tap(kPanel + "Health");
    run.Frames(2);
    // Closed without GrantReward: the ad was shown, yet the upgrade has to stay at level 1.
    ASSERT_TRUE(run.services.Ads().CloseAd()) << "an ad was showing";
    run.Frames(2);
    EXPECT_EQ(UpgradeManager::HPLevel(), 1) << "closed before its reward";
    EXPECT_EQ(run.Hero().maxHP, startHP);

    WaitForRewardedAd(run);
    run.Tap(kPanel + "Health");
    run.Frames(2);
    // The grant before the close is the only difference from the attempt above, and it alone
    // raises the level.
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
    EXPECT_EQ(UpgradeManager::HPLevel(), 2);
    EXPECT_EQ(run.Hero().maxHP, startHP + 1);
    EXPECT_EQ(CurrencyManager::Coins(), 40) << "the ad pays, not the coins";
    EXPECT_EQ(run.TextOf(kPanel + "Health/Level"), "LEVEL 2");
    std::vector<std::string> events = run.DesignEvents();
    // An upgrade paid by ad logs its own event beside the total; the coin purchase in the test
    // above logs the total alone. Searching the list leaves room for other events.
    EXPECT_NE(std::find(events.begin(), events.end(), "Health_RV.1"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Health_Total.1"), events.end());

    // Offline earnings go by ad alike.
    WaitForRewardedAd(run);
    run.Tap(kPanel + "Offline Earnings");
    run.Frames(2);
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
    EXPECT_EQ(UpgradeManager::OfflineEarningsLevel(), 2);
    EXPECT_EQ(run.TextOf(kPanel + "Offline Earnings/Level"), "LEVEL 2");
    EXPECT_EQ(run.TextOf(kPanel + "Offline Earnings/Price"), "180");
    // `events` is a copy taken earlier, so it has to be fetched again to see what the second
    // upgrade logged.
    events = run.DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "OfflineIncome_RV.1"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "OfflineIncome_Total.1"), events.end());
    EXPECT_EQ(CurrencyManager::Coins(), 40);

    // The ammunition row has no ad: short of coins it does nothing.
    int rewardedShown = run.services.Ads().CallCount("ShowRewardedAd");
    run.Tap(kPanel + "Ammo");
    run.Frames(2);
    EXPECT_EQ(run.services.Ads().CallCount("ShowRewardedAd"), rewardedShown);
    EXPECT_EQ(UpgradeManager::AmmoLevel(), 1);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
}

TEST(Upgrades, TwoTapsOnOneButtonInOneFrameSpendOnce) {
    test::GameRun run;
    run.Save(CurrencyManager::PREFS_COINS, 150);
    run.LaunchToLevel();
    auto* button = run.Find(kPanel + "Health")->GetComponent<engine::Button>();
    // Pressed on the component, with no frame run in between. Were both presses to pay 100, the
    // 150 coins would drop to -50; only the first one buys, leaving 50 coins and level 2.
    button->Press();
    button->Press();
    EXPECT_EQ(CurrencyManager::Coins(), 50);
    EXPECT_EQ(UpgradeManager::HPLevel(), 2);
    run.Frames(1);
    button->Press();  // 115 now: too few coins, and no ad is ready yet
    EXPECT_EQ(CurrencyManager::Coins(), 50);
    EXPECT_GE(CurrencyManager::Coins(), 0);
}

TEST(Upgrades, PistolsAreBoughtOnceAndHandedToTheHeroAtEachStart) {
    {
        test::GameRun run;
        run.Save(CurrencyManager::PREFS_COINS, 2500);
        run.LaunchToLevel();
        EXPECT_FALSE(run.Hero().IsUsingPistols);
        run.Tap(kPanel + "Pistols");
        EXPECT_EQ(CurrencyManager::Coins(), 1500);
        EXPECT_TRUE(run.Hero().IsUsingPistols) << "at once";
        run.Tap(kPanel + "Pistols");
        // The 1500 coins left would cover the price of 1000 again, so an unchanged balance shows
        // that ownership stops the purchase, not a lack of coins.
        EXPECT_EQ(CurrencyManager::Coins(), 1500) << "owned already: nothing spent";
    }
    test::GameRun later;
    // Only the flag is written, with no coins and no purchase in this run, so the pistols can come
    // from nothing but the saved upgrade.
    later.Save(UpgradeManager::PREFS_PISTOL_UPGRADE, 1);
    later.LaunchToLevel();
    EXPECT_TRUE(later.Hero().IsUsingPistols);
}

TEST(BonusOffer, ALevelWithTheOfferShowsItBeforePlayAFreeRowIsTakenOnceAndItIsNotShownAgain) {
    test::GameRun run;
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 2);
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    run.Save(CurrencyManager::PREFS_COINS, 250);
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Level 2(Clone)");
    int startHP = run.Hero().maxHP;
    ASSERT_TRUE(run.IsShown(test::GameRun::kBonusButton));
    EXPECT_FALSE(run.IsShown("Canvas/Safe Area/Start Screen/Hand Animation"));
    EXPECT_FALSE(run.IsShown(test::GameRun::kBonusScreen));

    engine::Vector2 middle = run.ScreenCentreOf("Canvas/Safe Area");
    // The hand is hidden and the offer's button is up, so a plain touch in the middle must leave
    // the level waiting.
    run.Press(middle);
    run.Release(middle);
    EXPECT_EQ(StateManager::currentState, State::PreGame) << "a touch does not pass the offer";
    // Nor does a drag walk the hero about under the start screen while nothing else is awake.
    const engine::Vector3 stood = run.Hero().GetTransform().Position();
    run.Press(middle);
    for (int i = 1; i <= 60; ++i) {
        // The pointer climbs two pixels a frame for 60 frames, with a frame run after each move so
        // that the game sees a steady drag. It ends 120 pixels up, where the release follows.
        engine::Input::InjectPointerMove(middle + engine::Vector2{0.0f, 2.0f * static_cast<float>(i)});
        run.Frames(1);
    }
    run.Release(middle + engine::Vector2{0.0f, 120.0f});
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_LT((run.Hero().GetTransform().Position() - stood).Magnitude(), 0.01f) << "the hero walked under the offer";
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/Start Screen"));

    run.Tap(test::GameRun::kBonusButton);
    EXPECT_EQ(StateManager::currentState, State::Menu);
    ASSERT_TRUE(run.IsShown(test::GameRun::kBonusScreen));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(run.TextOf(kOffer + "Health/Price"), "FREE");
    EXPECT_EQ(run.TextOf(kOffer + "Speed/Price"), "200");
    EXPECT_EQ(run.TextOf(kOffer + "Money Drop/Price"), "300");
    EXPECT_EQ(run.TextOf(kOffer + "Cash/Amount"), "+500");

    // The second tap finds the row already taken. Level 2, not 3, and an untouched 250 coins show
    // that it neither gives another free level nor falls back to charging.
    run.Tap(kOffer + "Health");
    run.Tap(kOffer + "Health");
    EXPECT_EQ(UpgradeManager::HPLevel(), 2) << "once per showing";
    EXPECT_EQ(CurrencyManager::Coins(), 250);
    EXPECT_EQ(run.Hero().maxHP, startHP + 1);
    EXPECT_TRUE(UpgradeManager::BonusEquipScreenUsed());
    // Tapped before Speed, while all 250 coins are still there: the price of 300 is refused and
    // nothing is deducted. Speed at 200 then goes through and leaves 50.
    run.Tap(kOffer + "Money Drop");
    EXPECT_EQ(UpgradeManager::MoneyLevel(), 1) << "300 is more than 250";
    EXPECT_EQ(CurrencyManager::Coins(), 250);
    run.Tap(kOffer + "Speed");
    EXPECT_EQ(UpgradeManager::SpeedLevel(), 2);
    EXPECT_EQ(CurrencyManager::Coins(), 50);

    run.Tap(kOffer + "Close Button");
    // Closing the offer goes straight into play, without a return to PreGame or a further touch,
    // and sets the time scale back from 0 to 1.
    EXPECT_EQ(StateManager::currentState, State::Game);
    EXPECT_FALSE(run.IsShown(test::GameRun::kBonusScreen));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // A retry of the same level: the offer was used.
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/Fail Screen/Retry Button"); }, 60 * 20));
    // Counted before the tap, so the wait below ends only once the scene has loaded again. Without
    // it WaitForLevel could be satisfied by the failed level still on the screen.
    int loads = run.SceneLoads();
    run.Tap("Canvas/Safe Area/Fail Screen/Retry Button");
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
    run.WaitForLevel();
    ASSERT_EQ(run.LevelName(), "Level 2(Clone)");
    EXPECT_FALSE(run.IsShown(test::GameRun::kBonusButton));
    // With the offer gone, a touch starts the level, where one before the offer was opened had
    // left it in PreGame.
    run.TouchPlayfield();
    EXPECT_EQ(StateManager::currentState, State::Game) << "the first touch starts it again";
}

}  // namespace
