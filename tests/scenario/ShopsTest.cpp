// The shops and the execution unlocks played through the real main scene from a fresh data folder: a skin
// bought in the skin shop is worn in the next level and after a restart; a hidden skin is offered at the
// start of the level after its unlock level; a sword pickup leads to the sword screen, where an ad keeps
// the sword (carried from the next level on) and a pass moves the next pickup on to the next sword; once
// every sword has been offered no pickup is placed and the win goes on; a full unlock bar offers the next
// finisher, and after its ad every finisher of the next level plays it.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/Managers/SkinShopManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Objects/CollectibleSword.h"
#include "game/Scripts/UI/PlayerIcon.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Vantora::State;
using Vantora::StateManager;

// The screen prefixes end in a slash, so a child's path is joined straight on: kEnd + "Win Screen"
// names a screen, kEnd + "Win Screen/Collect Button" a button inside it.
const std::string kStart = "Canvas/Safe Area/Start Screen/";
const std::string kSkinShop = "Canvas/Safe Area/Skin Shop Screen/";
const std::string kSwordShop = "Canvas/Safe Area/Sword Shop Screen/";
const std::string kEnd = "Canvas/Safe Area/End Screen/";

// Both accessors look the manager up again on each call, because the tests use them on either side
// of a scene reload and a reference kept from before it would point into the old scene. The result
// is dereferenced unchecked, so call them once the scene is up.
SkinShopManager& Skins() { return *engine::FindObjectOfType<SkinShopManager>(); }
SwordShopManager& Swords() { return *engine::FindObjectOfType<SwordShopManager>(); }

// Comparing two results compares pointers: the tests check for the very same mesh object, not for
// equal geometry. The shared pointer also keeps a mesh alive while a test holds it across a
// reload.
std::shared_ptr<const engine::SkinnedMesh> Worn(test::GameRun& run) {
    return run.Hero().GetComponent<engine::SkinnedMeshRenderer>()->SharedMesh();
}

// Taps the button that asks for a rewarded ad, then watches the ad to its reward and closes it.
void WatchAdFrom(test::GameRun& run, const std::string& button) {
    // The ASSERT macros return from the function they stand in, so these helpers have to return
    // void. The wait comes first because the tap is meant to find a rewarded ad loaded.
    ASSERT_TRUE(run.RunUntil([&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));
    run.Tap(button);
    run.Frames(2);
    // The reward has to be granted while the ad is still showing, so this comes before the close.
    // The frames after the close let the game act on the reward before the caller checks it.
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
}

// A player past the review prompt (it would lie over the screens under test), starting regular level n.
void StartRated(test::GameRun& run, int level) {
    // Saved before the level starts, so the prompt already counts as shown when the game first
    // looks. The level is the regular number, which is three below the displayed one: 18 is
    // displayed as 21.
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    test::StartRegular(run, level);
}

// Reloads the scene as a retry does and waits for the level.
void Restart(test::GameRun& run) {
    // Taken before the restart, so that a later count above it proves a new load and not the one
    // that brought up the current level.
    int loads = run.SceneLoads();
    run.Game().Restart();
    // The condition acts as well as tests: a restart may put an interstitial in front of the
    // reload, and it is closed here as soon as it is fully displayed. Without that the wait could
    // stand behind the ad.
    ASSERT_TRUE(run.RunUntil([&] {
        const sdk::AdServiceBase::Showing* ad = run.services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) run.services.Ads().CloseAd();
        return run.SceneLoads() > loads;
    }));
    // A higher load count tells that the scene was loaded, not that its level is ready to play,
    // hence the second wait.
    run.WaitForLevel();
}

// Puts the hero on the pickup instead of steering there. It also starts play if the level is still
// waiting for its first touch, which WinToTheSwordScreen relies on, as it sends no touch of its
// own.
void CollectTheSwordPickup(test::GameRun& run) {
    CollectibleSword* pickup = engine::FindObjectOfType<CollectibleSword>();
    ASSERT_NE(pickup, nullptr) << "the level carries a sword pickup";
    if (StateManager::currentState == State::PreGame) run.TouchPlayfield();
    engine::Vector3 at = pickup->GetTransform().Position();
    // The hero keeps its own height and moves only across the floor, so a pickup that hangs above
    // or below the hero's origin does not lift or sink it.
    at.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(at);
    run.Frames(3);
    ASSERT_TRUE(SwordShopManager::SwordCollected());
}

// Four wins of 20 % behind: Level 2's win fills the bar.
void WinWithTheBarOneStepShort(test::GameRun& run) {
    // Returns as soon as the finish is reached, without waiting for a screen, because the callers
    // wait for different ones: the win screen while the bar fills, or the unlock screen's buttons.
    StartRated(run, 2);
    // Written after the level is up but before the win, so this win adds its 0.2 to 0.8 and
    // reaches a full bar.
    engine::Prefs::SetFloat(ExecutionUnlockManager::PREFS_EXECUTION_PROGRESS, 0.8f);
    run.TouchPlayfield();
    run.DefeatEnemies();
    run.CollectHostages();
    run.ReachFinish();
}

// Expects a level already in play with its sword collected; without the sword there would be no
// sword screen to wait for.
void WinToTheSwordScreen(test::GameRun& run) {
    run.DefeatEnemies();
    run.CollectHostages();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kEnd + "Sword Screen"); }, 60 * 10));
}

// Collects on the win screen (skipping an execution offer on the way) and waits for the next level.
void CollectAndGoOn(test::GameRun& run) {
    // PassWinExtras is polled because it does work on the way, dealing with what lies over the win
    // screen, and the Collect button is tapped only after it reports true.
    ASSERT_TRUE(run.RunUntil([&] { return run.PassWinExtras(); }, 60 * 20));
    int loads = run.SceneLoads();
    run.Tap(kEnd + "Win Screen/Collect Button");
    // As in Restart, an interstitial that comes up between the tap and the reload is closed inside
    // the condition, so that the load can follow.
    ASSERT_TRUE(run.RunUntil([&] {
        const sdk::AdServiceBase::Showing* ad = run.services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) run.services.Ads().CloseAd();
        return run.SceneLoads() > loads;
    }));
    run.WaitForLevel();
}

TEST(Shops, ACashSkinFromTheShopIsWornInTheNextLevelAndAfterARestart) {
    test::GameRun run;
    // Saved before the launch so the game starts with the balance. One purchase at 300 must leave
    // 1000 - 300 = 700.
    run.Save(Vantora::CurrencyManager::PREFS_COINS, 1000);
    run.LaunchToLevel();
    EXPECT_EQ(Worn(run), Skins().skinData->skins[0].Mesh.Shared()) << "a fresh install wears skin 0";
    PlayerIcon* avatar = run.Find(kStart + "Hero Avatar")->GetComponent<PlayerIcon>();
    ASSERT_NE(avatar->Model(), nullptr) << "the start screen's avatar has its studio";
    EXPECT_EQ(avatar->skinModelAvatar->texture, avatar->Texture());

    run.Tap(kStart + "Skin Shop Button");
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::SkinShop; }, 10));
    run.Frames(2);
    EXPECT_TRUE(run.IsShown(kSkinShop + "Grid"));
    ASSERT_EQ(Skins().Icons().size(), 9u) << "every ordinary skin; no hidden one is owned";
    EXPECT_TRUE(Skins().IconById(0)->Highlighted()) << "the equipped skin's cell";
    EXPECT_TRUE(Skins().IconById(3)->adMark->ActiveSelf());
    EXPECT_EQ(run.TextOf(kSkinShop + "Cash Button/Price"), "300");

    run.Tap(kSkinShop + "Cash Button");
    run.Frames(2);
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), 700);
    // Which skin the purchase gives is not assumed: the id is read back, and the checks below ask
    // only that it is a new one and of the cash kind.
    int bought = Skins().CurrentSkin();
    ASSERT_NE(bought, 0);
    EXPECT_FALSE(Skins().skinData->skins[static_cast<size_t>(bought)].unlockedViaAd) << "a cash skin";
    EXPECT_EQ(Skins().UnlockedSkins(), (std::vector<int>{0, bought}));
    EXPECT_TRUE(Skins().IconById(bought)->Unlocked);
    EXPECT_TRUE(Skins().IconById(bought)->Highlighted());
    EXPECT_FALSE(Skins().IconById(0)->Highlighted());
    // The whole list is compared, so this also fails if any other design event was sent up to
    // here.
    EXPECT_EQ(run.DesignEvents(), std::vector<std::string>{"Skin_Total.1"});
    // Held from before the shop closes, as the reference for the hero's mesh on closing, in the
    // next level and after the restart.
    auto mesh = Skins().skinData->skins[static_cast<size_t>(bought)].Mesh.Shared();

    run.Tap(kSkinShop + "Close Button");
    run.Frames(2);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_TRUE(Skins().Icons().empty());
    EXPECT_EQ(Worn(run), mesh) << "closing the shop dresses the hero";

    run.WinLevel();
    EXPECT_EQ(Worn(run), mesh) << "the next level";
    Restart(run);
    EXPECT_EQ(Worn(run), mesh) << "after a restart";
    EXPECT_EQ(Vantora::PlayerPrefsX::GetIntArray(SkinShopManager::PREFS_UNLOCKED_SKINS), (std::vector<int>{0, bought}));
}

TEST(Shops, TheLastCashSkinDisablesTheCashButtonAndAnAdGrantsAnAdSkin) {
    test::GameRun run;
    run.Save(Vantora::CurrencyManager::PREFS_COINS, 5000);
    run.LaunchToLevel();
    run.Tap(kStart + "Skin Shop Button");
    run.Frames(2);
    // Six cash skins: five to buy after skin 0. Each one won is brought into view; one in view already
    // leaves the grid where it is.
    engine::UiRect* viewport = run.Find(kSkinShop + "Grid")->GetComponent<engine::UiRect>();
    // The cells move with this content object while the viewport stays put, so the change in its
    // height is the distance scrolled.
    engine::Transform& content = run.Find(kSkinShop + "Grid/Content")->GetTransform();
    engine::Rect view = viewport->GetRect();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        float before = content.Position().y;
        run.Tap(kSkinShop + "Cash Button");
        // Leaves time for the purchase and any scrolling to finish, since both positions below
        // must be read at rest.
        run.Seconds(1.5f);
        ShopItemIcon* won = Skins().IconById(Skins().CurrentSkin());
        float y = viewport->WorldToLocal(won->GetTransform().Position()).y;
        float moved = content.Position().y - before;
        // Takes the scroll back out to find where the cell stood before the purchase. Say the view
        // spans -200 to 200: a cell now at 100 after a move of 400 stood at -300, out of view, so
        // the scroll was due. A cell that stood in view must show a move of exactly 0.
        bool wasInView = y - moved >= view.YMin() && y - moved <= view.YMax();
        if (wasInView)
            EXPECT_EQ(moved, 0.0f) << "a cell in view leaves the grid still";
        else
            EXPECT_TRUE(y >= view.YMin() && y <= view.YMax()) << "brought into view, at " << y;
    }
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), 5000 - 5 * 300);
    // The argument picks the kind of skin. False asks for cash skins, which are used up here,
    // while skins given by ad remain, as the ad below shows.
    EXPECT_FALSE(Skins().SkinAvailable(false));
    EXPECT_FALSE(Skins().cashButton->Interactable());
    // The balance is still 3500, enough for another skin at 300, so an unchanged balance comes
    // from the disabled button and not from a lack of coins.
    run.Tap(kSkinShop + "Cash Button");
    run.Frames(1);
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), 5000 - 5 * 300) << "nothing left: no coins spent";

    WatchAdFrom(run, kSkinShop + "Ad Button");
    int won = Skins().CurrentSkin();
    EXPECT_TRUE(Skins().skinData->skins[static_cast<size_t>(won)].unlockedViaAd);
    // Skin 0, five bought and one from the ad make seven.
    EXPECT_EQ(Skins().UnlockedSkins().size(), 7u);
}

TEST(Shops, AHiddenSkinIsOfferedWhenTheLevelAfterItsUnlockLevelStartsAndClaimedByAd) {
    test::GameRun run;
    StartRated(run, 18);  // displayed level 21; the first hidden skin unlocks at 20
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Hidden Skin Screen"); }, 10));
    EXPECT_EQ(StateManager::currentState, State::None);
    EXPECT_EQ(run.Saved(SkinShopManager::HiddenSkinShownKey(0)), 1);
    // Saved reads the current value, Flushed what has been written out. Checking both makes sure
    // the offer stays marked as shown even if the game ends while the screen is open.
    EXPECT_EQ(run.Flushed(SkinShopManager::HiddenSkinShownKey(0)), 1) << "the offer is flushed at once";
    // The fallback of -1 matters: the expected value is hidden skin index 0, which a fallback of 0
    // could not tell from a missing key.
    EXPECT_EQ(run.Saved(SkinShopManager::PREFS_SKIN_TO_CLAIM, -1), 0);
    ASSERT_NE(Skins().ShowcaseModel(), nullptr);

    WatchAdFrom(run, "Canvas/Hidden Skin Screen/Claim Button");
    EXPECT_FALSE(run.IsShown("Canvas/Hidden Skin Screen"));
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    // Hidden skins have their own array but share the id range: index 0 there is id 9 + 0. Code
    // that turns an id into a skin must subtract the nine ordinary ones first.
    EXPECT_EQ(Skins().CurrentSkin(), 9) << "the hidden skins' ids follow the nine ordinary ones";
    EXPECT_EQ(Worn(run), Skins().skinData->hiddenSkins[0].Mesh.Shared());
    EXPECT_EQ(run.Flushed(SkinShopManager::PREFS_CURRENT_SKIN), 9);
    std::vector<std::string> events = run.DesignEvents();
    // Searched for and not compared as a whole list, because claiming by ad sends more than one
    // event.
    EXPECT_NE(std::find(events.begin(), events.end(), "Skin_RV.1"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Skin_Total.1"), events.end());

    // Owned, it joins the shop after the ordinary skins.
    run.Tap(kStart + "Skin Shop Button");
    run.Frames(2);
    ASSERT_EQ(Skins().Icons().size(), 10u);
    EXPECT_EQ(Skins().Icons().back()->SkinID, 9);
    EXPECT_TRUE(Skins().Icons().back()->Highlighted());
    run.Tap(kSkinShop + "Close Button");
    run.Frames(2);

    Restart(run);
    EXPECT_FALSE(run.IsShown("Canvas/Hidden Skin Screen")) << "offered once";
    EXPECT_EQ(StateManager::currentState, State::PreGame);
}

TEST(Shops, ADeclinedHiddenSkinAsksForAnInterstitialAndIsNeverOfferedAgain) {
    test::GameRun run;
    StartRated(run, 18);
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Hidden Skin Screen"); }, 10));
    // The value is set before the configs are reported ready, so it is in place when the game
    // reads them, and both come before the decline that asks for the interstitial.
    run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
    run.services.ProgressAnalytics().MakeRemoteConfigsReady();
    run.Frames(2);
    run.Tap("Canvas/Hidden Skin Screen/Decline Button");
    run.Frames(2);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    // Counts requests, whether or not an ad comes up. That is why the close below is conditional;
    // an ad left open would lie over the restart that follows.
    EXPECT_EQ(run.services.Ads().CallCount("ShowInterstitial"), 1);
    if (run.services.Ads().CurrentShowing()) run.services.Ads().CloseAd();
    run.Frames(2);
    EXPECT_EQ(Skins().UnlockedSkins(), std::vector<int>{0});
    Restart(run);
    EXPECT_FALSE(run.IsShown("Canvas/Hidden Skin Screen"));
}

// The level whose number is a hidden skin's unlock level reloads without an interstitial: the next start
// offers the skin instead.
TEST(Shops, ARestartBeforeAHiddenSkinsOfferAsksForNoInterstitial) {
    struct Case {
        int regular;
        int interstitials;
    };
    // Regular 16 is displayed as 19, which is no unlock level, so one interstitial is asked for.
    // Regular 17 is displayed as 20, where the first hidden skin unlocks, so none is.
    for (const Case c : {Case{16, 1}, Case{17, 0}}) {  // displayed levels 19 and 20
        SCOPED_TRACE(c.regular + 3);
        test::GameRun run;
        StartRated(run, c.regular);
        run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
        run.services.ProgressAnalytics().MakeRemoteConfigsReady();
        run.Frames(2);
        int loads = run.SceneLoads();
        run.Game().Restart();
        // Ends on whichever comes first, the ad or the reload. The Restart helper is not needed
        // here, because the request count is settled by then and the ad can stay open.
        ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads || run.services.Ads().CurrentShowing(); }));
        EXPECT_EQ(run.services.Ads().CallCount("ShowInterstitial"), c.interstitials);
    }
}

TEST(Shops, ASwordKeptByAdIsCarriedNextLevelAndAPassMovesTheNextPickupOn) {
    test::GameRun run;
    StartRated(run, 13);  // a sword pickup; the test goes on to Level 1, which has the next one
    ASSERT_EQ(run.LevelName(), "Level 13(Clone)");
    EXPECT_EQ(run.Hero().SwordName(), "Lightsaber") << "a fresh install carries sword 0";
    CollectTheSwordPickup(run);
    WinToTheSwordScreen(run);
    ASSERT_NE(Swords().RewardModel(), nullptr);
    // A result of 0 from rfind with start position 0 means "begins with", so a suffix such as
    // "(Clone)" on the instantiated model's name does not matter.
    EXPECT_EQ(Swords().RewardModel()->Name().rfind("Katana", 0), 0u);
    EXPECT_TRUE(run.Find("Sword Screen Camera")->ActiveSelf());
    EXPECT_FALSE(run.Find("Main Camera")->ActiveSelf()) << "the sword screen's camera takes the view";

    // Pass: the win screen, and the next pickup offers the sword after it.
    run.Tap(kEnd + "Sword Screen/Pass Button");
    run.Frames(2);
    EXPECT_TRUE(run.IsShown(kEnd + "Win Screen"));
    EXPECT_FALSE(run.Find("Sword Screen Camera")->ActiveSelf());
    EXPECT_TRUE(run.Find("Main Camera")->ActiveSelf());
    // The index names the next sword to offer. Sword 1 has just been offered and passed, so it is
    // 2 now, although nothing was unlocked.
    EXPECT_EQ(SwordShopManager::SwordIndex(), 2);
    // On to Level 1, the next level with a sword pickup, whichever level follows Level 13 in the list.
    int& counter = Vantora::UI::LevelManager::CurrentLevel();
    counter = counter == 13 ? 0 : 1;
    CollectAndGoOn(run);
    ASSERT_EQ(run.LevelName(), "Level 1(Clone)");
    EXPECT_EQ(run.Hero().SwordName(), "Lightsaber") << "a passed sword is not owned";
    CollectibleSword* pickup = engine::FindObjectOfType<CollectibleSword>();
    ASSERT_NE(pickup, nullptr);
    ASSERT_NE(pickup->Model(), nullptr);
    EXPECT_EQ(pickup->Model()->Name().rfind("Great Sword", 0), 0u) << pickup->Model()->Name();

    // Keep by ad: owned, equipped, carried from the next level on.
    CollectTheSwordPickup(run);
    WinToTheSwordScreen(run);
    WatchAdFrom(run, kEnd + "Sword Screen/Keep Button");
    EXPECT_TRUE(run.IsShown(kEnd + "Win Screen"));
    EXPECT_EQ(Swords().EquippedSword(), 2);
    // Sword 1 is absent: passing moved the offer on without granting it, so the unlocked list can
    // have gaps and must not be taken as a count.
    EXPECT_EQ(Swords().UnlockedSwords(), (std::vector<int>{0, 2}));
    EXPECT_EQ(SwordShopManager::SwordIndex(), 3);
    // Swords have ids 0 to 2, so at index 3 there is none left to offer, even though sword 1 is
    // still locked.
    EXPECT_FALSE(Swords().GetSword()) << "every sword has been offered";
    CollectAndGoOn(run);
    EXPECT_EQ(run.Hero().SwordName(), "Great Sword");

    // The passed Katana is still the shop's to give by ad.
    run.Tap(kStart + "Sword Shop Button");
    run.Frames(2);
    ASSERT_EQ(Swords().Icons().size(), 3u);
    EXPECT_TRUE(Swords().IconById(1)->adMark->ActiveSelf());
    EXPECT_TRUE(Swords().IconById(2)->Highlighted());
    // Sword 1 is the single locked one, so the result of this draw is certain and the button has
    // nothing more to give afterwards.
    WatchAdFrom(run, kSwordShop + "Ad Button");
    EXPECT_EQ(Swords().EquippedSword(), 1);
    EXPECT_FALSE(Swords().button->Interactable()) << "nothing left to draw";
    run.Tap(kSwordShop + "Close Button");
    run.Frames(2);
    EXPECT_EQ(run.Hero().SwordName(), "Katana");
}

TEST(Shops, OnceEverySwordHasBeenOfferedPickupsOfferNoneAndTheWinGoesOn) {
    test::GameRun run;
    // One past the last id, 2, and saved before the level starts, because the index decides
    // whether a pickup is placed at all.
    run.Save(SwordShopManager::PREFS_SWORD_INDEX, 3);
    StartRated(run, 1);
    EXPECT_EQ(engine::FindObjectOfType<CollectibleSword>(), nullptr) << "no pickup is placed";
    run.WinLevel();
    EXPECT_EQ(run.LevelName(), "Level 2(Clone)");
    EXPECT_EQ(SwordShopManager::SwordIndex(), 3);
}

TEST(Shops, TheLightsaberButtonLendsTheLightsaberForThisLevelOnly) {
    test::GameRun run;
    // Sword 1 is equipped so that the loan shows: with sword 0, already the Lightsaber, the tap
    // would change nothing on the hero.
    run.Save(SwordShopManager::PREFS_EQUIPPED_SWORD, 1);
    StartRated(run, 2);
    EXPECT_EQ(run.Hero().SwordName(), "Katana");
    run.Tap(kStart + "Lightsaber Button");
    run.Frames(1);
    EXPECT_FALSE(run.IsShown(kStart + "Lightsaber Button"));
    EXPECT_EQ(run.Hero().SwordName(), "Lightsaber");
    EXPECT_TRUE(ExecutionUnlockManager::instance->UsingLightsaber);
    // The reload ends the loan. The Katana's return also shows that borrowing did not overwrite
    // the equipped sword.
    Restart(run);
    EXPECT_EQ(run.Hero().SwordName(), "Katana");
    EXPECT_FALSE(ExecutionUnlockManager::instance->UsingLightsaber);
}

TEST(Shops, AFullBarUnlocksTheNextFinisherByAdAndTheNextLevelsFinishersPlayIt) {
    test::GameRun run;
    WinWithTheBarOneStepShort(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kEnd + "Win Screen"); }, 60 * 10));
    run.Frames(2);
    EXPECT_FALSE(run.IsShown(kEnd + "Win Screen/Collect Button")) << "hidden while the bar completes";
    // Waits for the buttons and not just for the screen around them, since the ad is started by
    // tapping one of them.
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kEnd + "Unlock Screen/Buttons"); }, 60 * 10));
    EXPECT_FALSE(run.IsShown(kEnd + "Win Screen"));
    EXPECT_FALSE(run.Find("Main Camera")->ActiveSelf());
    EXPECT_TRUE(run.Find("Unlock Camera")->ActiveSelf());
    ASSERT_NE(ExecutionUnlockManager::instance->Preview(), nullptr);
    EXPECT_EQ(ExecutionUnlockManager::instance->Preview()->Name().rfind("Cleave Businessman", 0), 0u);
    // Executions 0 and 1 are unlocked from the start, so the first one to be offered is 2.
    EXPECT_EQ(ExecutionUnlockManager::instance->ExecutionIndex(), 2);

    WatchAdFrom(run, kEnd + "Unlock Screen/Buttons/Unlock Button");
    EXPECT_TRUE(run.IsShown(kEnd + "Win Screen/Collect Button"));
    EXPECT_TRUE(run.Find("Main Camera")->ActiveSelf());
    EXPECT_EQ(ExecutionUnlockManager::instance->Preview(), nullptr);
    EXPECT_TRUE(ExecutionUnlockManager::ExecutionJustUnlocked());
    EXPECT_EQ(run.Flushed(ExecutionUnlockManager::PREFS_EXECUTION_JUST_UNLOCKED), 1);
    EXPECT_EQ(Vantora::PlayerPrefsX::GetIntArray(ExecutionUnlockManager::PREFS_UNLOCKED_EXECUTIONS),
              (std::vector<int>{0, 1, 2}));
    std::vector<std::string> events = run.DesignEvents();
    // The event carries the execution's index and the outcome: True for an unlock, False for a
    // skip.
    EXPECT_NE(std::find(events.begin(), events.end(), "Execution_2.True"), events.end());

    // The just-unlocked mark has to survive this scene load, because it is the next level's
    // finishers that it governs.
    CollectAndGoOn(run);
    // Every finisher of the next level, each victim's look, plays the new move.
    for (EnemySkin look : {EnemySkin::BUSINESSMAN, EnemySkin::MASKED_CRIMINAL, EnemySkin::BEARDED_CRIMINAL})
        for (int i = 0; i < 3; ++i) {
            // Asked three times for each look, nine times in all, so that one matching pick by
            // chance is not enough to pass.
            engine::TemplateRef t = ExecutionUnlockManager::instance->GetExecutionPrefab(look);
            ASSERT_TRUE(t);
            EXPECT_EQ(t->Name().rfind("Cleave", 0), 0u) << t->Name();
        }
    run.WinLevel();
    EXPECT_FALSE(ExecutionUnlockManager::ExecutionJustUnlocked()) << "a won level clears it";
}

TEST(Shops, ASkippedFinisherStaysLockedAndIsReported) {
    test::GameRun run;
    WinWithTheBarOneStepShort(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kEnd + "Unlock Screen/Buttons"); }, 60 * 15));
    run.Tap(kEnd + "Unlock Screen/Buttons/Skip Button");
    run.Frames(2);
    EXPECT_TRUE(run.IsShown(kEnd + "Win Screen/Collect Button"));
    EXPECT_FALSE(ExecutionUnlockManager::ExecutionJustUnlocked());
    EXPECT_EQ(Vantora::PlayerPrefsX::GetIntArray(ExecutionUnlockManager::PREFS_UNLOCKED_EXECUTIONS),
              (std::vector<int>{0, 1}));
    // The bar starts over after a skip too: the full bar was spent on the offer, not on the
    // unlock.
    EXPECT_EQ(ExecutionUnlockManager::ExecutionProgress(), 0.0f);
    std::vector<std::string> events = run.DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "Execution_2.False"), events.end());
}

}  // namespace
