// The heads-up display drawn with GL in a hidden window (Xvfb in CI) and written as PNG files to look
// at: the start screen with its level strip, cash and level number, and a Rampage level in play with
// its level number, cash, kill counter and the off-screen markers of two enemies placed out of sight.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/LevelUI.h"
#include "game/Scripts/UI/PositionUIMarker.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::Dominant;
using test::Luminance;
using test::MeanAround;
using Vantora::UI::LevelManager;

engine::Vector3 At(engine::Vector2 p) {
    return {p.x, p.y, 0.0f};
}

// Pixels of a label's box bright enough to be its letters (white) or yellow enough to be gold digits.
int LitPixels(const engine::Image& shot, engine::Vector2 centre, int halfWidth, int halfHeight, bool gold) {
    int lit = 0;
    for (int dx = -halfWidth; dx <= halfWidth; ++dx)
        for (int dy = -halfHeight; dy <= halfHeight; ++dy) {
            engine::Color c = MeanAround(shot, At({centre.x + dx, centre.y + dy}), 0);
            if (gold ? (c.r > 0.7f && c.g > 0.55f && c.b < 0.4f) : Luminance(c) > 0.7f) ++lit;
        }
    return lit;
}

TEST(HeadsUpDisplayScreens, StartScreenAndARampageLevelInPlay) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 4);
    run.Save(Vantora::CurrencyManager::PREFS_COINS, 1234);
    run.Save(LevelManager::PREFS_BOSSES_KILLED, 1);
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Level 4(Clone)");

    const std::string start = "Canvas/Safe Area/Start Screen/";
    engine::Image menu = run.Screenshot("hud_start_screen");
    EXPECT_GT(LitPixels(menu, run.ScreenCentreOf(start + "Level"), 110, 16, false), 300) << "LEVEL 7";
    EXPECT_GT(LitPixels(menu, run.ScreenCentreOf(start + "Cash/Amount"), 70, 14, true), 100)
        << "1234 in gold";
    // The strip: the current level's mark is lit (green, or paler while it pulses), a later one is not.
    const LevelUI* strip = run.Find(start + "Level Strip")->GetComponent<LevelUI>();
    ASSERT_EQ(strip->Icons().size(), 6u);  // Level 4 up to the Boss of Level 9
    auto iconCentre = [&](size_t i) {
        auto corners = strip->Icons()[i]->GetComponent<engine::UiRect>()->WorldCorners();
        return engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    };
    engine::Color current = MeanAround(menu, At(iconCentre(0)), 2);
    engine::Color later = MeanAround(menu, At(iconCentre(4)), 2);
    EXPECT_GT(current.g, 0.6f);
    EXPECT_LT(Luminance(later), 0.35f);

    // Two of the level's enemies are put where the camera cannot see them: one far to the right, one
    // behind the camera (its projection comes out mirrored; the marker must still point right and down).
    run.TouchPlayfield();
    run.Seconds(0.5f);
    std::vector<Enemy*> enemies = run.world.FindObjectsOfType<Enemy>();
    ASSERT_GE(enemies.size(), 2u);
    engine::Vector3 hero = run.Hero().GetTransform().Position();
    enemies[0]->GetTransform().SetPosition(hero + engine::Vector3{30, 0, 12});
    enemies[1]->GetTransform().SetPosition(hero + engine::Vector3{6, 0, -40});
    run.Frames(2);
    const std::string inGame = "Canvas/Safe Area/In-Game Screen/";
    engine::Image play = run.Screenshot("hud_in_game");
    EXPECT_GT(LitPixels(play, run.ScreenCentreOf(inGame + "Level"), 80, 10, false), 150) << "LEVEL 7";
    EXPECT_GT(LitPixels(play, run.ScreenCentreOf(inGame + "Cash/Amount"), 55, 10, true), 60)
        << "1234 in gold";
    for (int i : {0, 1}) {
        engine::GameObject* indicator = enemies[i]->GetComponent<PositionUIMarker>()->Indicator();
        ASSERT_TRUE(indicator && indicator->ActiveInHierarchy()) << "enemy " << i;
        engine::Vector3 at = indicator->GetTransform().Position();
        EXPECT_GT(at.x, 270) << "enemy " << i << " is to the hero's right";
        EXPECT_EQ(Dominant(MeanAround(play, at, 2)), 0) << "a red indicator";
    }
}

// The power bar nearly empty, half full and full: its orange fill rises from the bottom of the frame to
// the value's height and no further (nothing orange above the frame, over the hint).
TEST(HeadsUpDisplayScreens, ThePowerBarAtThreeFills) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, 7);
    run.Game().StartMinigame();
    const std::string bar = "Canvas/Safe Area/Minigame Screen/Power Bar";
    engine::Slider* slider = run.Find(bar)->GetComponent<engine::Slider>();
    auto orange = [](engine::Color c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.85f && c.b < 0.35f; };
    struct Shot {
        const char* name;
        float from;  // the bar is shot once its value has passed this
    };
    for (Shot s : {Shot{"power_bar_low", 0.0f}, Shot{"power_bar_half", 0.5f}, Shot{"power_bar_full", 0.96f}}) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(run.RunUntil([&] { return slider->NormalizedValue() >= s.from; }, 120));
        engine::Image shot = run.Screenshot(s.name);
        float value = slider->NormalizedValue();
        auto area = run.Find(bar + "/Fill Area")->GetComponent<engine::UiRect>()->WorldCorners();
        auto frame = run.Find(bar)->GetComponent<engine::UiRect>()->WorldCorners();
        float x = (area[0].x + area[2].x) / 2, bottom = area[0].y, top = area[2].y;
        float level = bottom + value * (top - bottom);
        if (value > 0.02f) {
            EXPECT_TRUE(orange(MeanAround(shot, {x, bottom + 3, 0}, 1))) << "filled from the bottom";
        }
        if (level - bottom > 8) {
            EXPECT_TRUE(orange(MeanAround(shot, {x, level - 4, 0}, 1))) << "up to " << value;
        }
        if (top - level > 8) {
            EXPECT_FALSE(orange(MeanAround(shot, {x, level + 4, 0}, 1))) << "and no higher";
        }
        for (float above : {4.0f, 60.0f, 200.0f})
            EXPECT_FALSE(orange(MeanAround(shot, {x, frame[2].y + above, 0}, 1))) << above << " px over the frame";
    }
}

}  // namespace
