// The progression screens drawn with GL in a hidden window (Xvfb in CI) and written as PNG files to look
// at: the start screen's upgrade panel, a level's bonus equip offer, the win screen's multiplier bar and
// the offline earnings offer. Each label fits its box and no two boxes of a screen overlap.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/platform/AppEvents.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Vantora::UI::LevelManager;

// Edges in the coordinates of UiRect::WorldCorners, with y growing upwards: bottom is the smaller
// y and top the larger.
struct Box {
    float left, bottom, right, top;
};

// Built from two opposite corners: corner 0 is the lower left, corner 2 the upper right. A path
// that finds nothing fails the test without stopping it, because gtest's fatal assertions need a
// void function; the caller then gets a box of zeros.
Box BoxOf(test::GameRun& run, const std::string& path) {
    engine::GameObject* o = run.Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* rect = o ? o->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return {};
    auto c = rect->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Every shown element of `paths` lies apart from the others, and each of their texts fits its own box.
void ExpectLaidOutApart(test::GameRun& run, const std::string& prefix, const std::vector<std::string>& paths) {
    // Filled in the order of `paths`, so one index names the same element in both lists when an
    // overlap is reported.
    std::vector<Box> boxes;
    for (const std::string& p : paths) {
        // ASSERT leaves this helper only: the remaining elements go unchecked, but the calling
        // test runs on.
        ASSERT_TRUE(run.IsShown(prefix + p)) << p;
        boxes.push_back(BoxOf(run, prefix + p));
        for (engine::Text* text : run.Find(prefix + p)->GetComponentsInChildren<engine::Text>()) {
            auto* rect = text->GetGameObject().GetComponent<engine::UiRect>();
            // Hidden texts do not count, such as the price of a row that shows its free marker
            // instead.
            if (!text->GetGameObject().ActiveInHierarchy()) continue;
            // Up to half a unit of excess is accepted in each direction: a rect 100 wide takes a
            // text of 100.5.
            EXPECT_LE(text->PreferredSize().x, rect->Width() + 0.5f) << p << ": \"" << text->GetText() << "\"";
            EXPECT_LE(text->PreferredSize().y, rect->Height() + 0.5f) << p << ": \"" << text->GetText() << "\"";
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // One separating side is enough, and shared edges count as apart: a box ending at x =
            // 100 and another starting there pass. One starting at 99 overlaps unless the two are
            // apart vertically.
            bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << paths[i] << " overlaps " << paths[j];
        }
}

// Pixels in a box around `centre` of the gold the prices and rewards are written in.
int GoldPixels(const engine::Image& shot, engine::Vector2 centre, int halfWidth, int halfHeight) {
    // Both loops include their ends, so half sizes of 30 and 8 look at 61 x 17 = 1037 pixels.
    int gold = 0;
    for (int dx = -halfWidth; dx <= halfWidth; ++dx)
        for (int dy = -halfHeight; dy <= halfHeight; ++dy) {
            engine::Color c = test::MeanAround(shot, {centre.x + dx, centre.y + dy, 0.0f}, 0);
            // The blue limit tells gold from white, which would pass the red and green limits.
            if (c.r > 0.7f && c.g > 0.55f && c.b < 0.4f) ++gold;
        }
    return gold;
}

TEST(ProgressionScreens, TheUpgradePanelOnTheStartScreen) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    // The run gets a raw pointer and the window stays owned here. Declared first, the window is
    // destroyed after the run that draws into it.
    test::GameRun run(window.get());
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 4);
    // With 120 coins both faces of a row are on the screen at once: ammunition at 100 is within
    // reach and shows its price, while health at level 3 costs 132 and shows the free marker.
    run.Save(Vantora::CurrencyManager::PREFS_COINS, 120);
    run.Save("HPLevel", 3);
    run.LaunchToLevel();
    const std::string start = "Canvas/Safe Area/Start Screen/";
    engine::Image shot = run.Screenshot("upgrade_panel");
    ExpectLaidOutApart(run, start,
                       {"Level Strip", "Bosses Killed", "Hint", "Settings Button", "Cash",
                        "Upgrade Panel/Health", "Upgrade Panel/Ammo", "Upgrade Panel/Offline Earnings",
                        "Upgrade Panel/Speed", "Upgrade Panel/Money Drop", "Upgrade Panel/Pistols"});
    EXPECT_EQ(run.TextOf(start + "Upgrade Panel/Health/Level"), "LEVEL 3");
    EXPECT_TRUE(run.IsShown(start + "Upgrade Panel/Health/Free")) << "132 is more than 120";
    EXPECT_GT(GoldPixels(shot, run.ScreenCentreOf(start + "Upgrade Panel/Ammo/Price"), 30, 8), 40) << "100 in gold";
    // The middle of the screen stays free for the first touch.
    run.TouchPlayfield();
    EXPECT_EQ(Vantora::StateManager::currentState, Vantora::State::Game);
}

TEST(ProgressionScreens, TheBonusOfferAndTheOfflineEarnings) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    engine::WallClock::TimePoint now = engine::WallClock::TimePoint(std::chrono::seconds(1'800'000'000));
    test::GameRun run(window.get());
    // The lambda holds `now` by reference, so adding hours to the variable moves the game's clock
    // without running a frame. `now` is declared before the run and therefore outlives it.
    engine::WallClock::SetSourceForTests([&now] { return now; });
    // These two values bring the launch to Level 2, which carries the bonus offer; with nothing
    // saved it would open the first tutorial.
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 2);
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    run.LaunchToLevel();
    run.Tap(test::GameRun::kBonusButton);
    const std::string offer = std::string(test::GameRun::kBonusScreen) + "/Panel/";
    engine::Image shot = run.Screenshot("bonus_offer");
    ExpectLaidOutApart(run, offer, {"Title", "Hint", "Health", "Speed", "Money Drop", "Cash", "Close Button"});
    // The offer's panel stays clear of the start screen's own bonus button under it.
    Box panel = BoxOf(run, offer.substr(0, offer.size() - 1));
    EXPECT_GE(panel.bottom, BoxOf(run, test::GameRun::kBonusButton).top);
    EXPECT_GT(GoldPixels(shot, run.ScreenCentreOf(offer + "Health/Price"), 50, 10), 60) << "FREE in gold";

    run.Tap(offer + "Close Button");
    engine::AppEvents::Post(engine::AppEventKind::Pause, true);
    // The pause gets a frame of its own before the clock moves, so the absence begins at the old
    // time and the return comes six hours later. With both events handled after the jump there
    // would be no time away to pay for.
    run.Frames(1);
    now += std::chrono::hours(6);
    engine::AppEvents::Post(engine::AppEventKind::Pause, false);
    run.Frames(1);
    const std::string offline = "Canvas/Safe Area/Offline Earnings Screen/Panel/";
    run.Seconds(0.2f);
    engine::Image away = run.Screenshot("offline_earnings");
    ExpectLaidOutApart(run, offline, {"Title", "Message", "Reward", "Double Button", "Collect Button"});
    EXPECT_EQ(run.TextOf(offline + "Reward"), "1000") << "six hours: the cap";
    EXPECT_GT(GoldPixels(away, run.ScreenCentreOf(offline + "Reward"), 120, 30), 300);
    run.Tap(offline + "Collect Button");
}

TEST(ProgressionScreens, TheMultiplierBarOnTheWinScreen) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return Vantora::StateManager::currentState == Vantora::State::EndGame; }));
    run.SettleDroppedCash();
    run.Seconds(0.5f);  // the bar's parts have scaled in
    const std::string win = "Canvas/Safe Area/End Screen/Win Screen/";
    engine::Image shot = run.Screenshot("multiplier_bar");
    ExpectLaidOutApart(run, win, {"Reward", "Multiplier Bar", "Watch Ad Button", "Collect Button"});
    // The call above treats the bar as a single box; this one goes inside it and holds its five
    // parts against each other.
    ExpectLaidOutApart(run, win + "Multiplier Bar/", {"Low Left", "Mid Left", "High", "Mid Right", "Low Right"});
    EXPECT_GT(GoldPixels(shot, run.ScreenCentreOf(win + "Reward"), 80, 30), 300) << "the reward in gold";
}

}  // namespace
