// The heads-up display of the real main scene: the start screen's level number, cash, next boss, level
// strip, then in play the level number, cash, kill counter and off-screen markers.

#include "GameRun.h"

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/LevelUI.h"
#include "game/Scripts/UI/PositionUIMarker.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>

namespace {

using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

// Paths into the scene tree. Both end in a slash, so a child's name is appended directly.
const std::string kStart = "Canvas/Safe Area/Start Screen/";
const std::string kInGame = "Canvas/Safe Area/In-Game Screen/";

// Each case saves its four counters before LaunchToLevel, then reads the start screen and the same
// run's in-game screen. The tutorial's three levels count towards the displayed number: with the
// tutorial counter at 4 and the level counter at 2, the text is 2 + 3, "LEVEL 5".
TEST(HeadsUpDisplay, TextsStripAndLocksFollowTheSavedCounters) {
    struct Case {
        int tutorial, level, coins, bosses;
        const char* levelName;
        const char* levelText;
        // currentIcon is a zero-based index into the strip: {3, 1} means three icons with the
        // second one current.
        int stripIcons, currentIcon;
        bool bossTargetShown;  // from displayed level 6
    };
    for (Case c :
         {Case{1, 1, 0, 0, "Tutorial 1", "LEVEL 1", 3, 0, false},
          Case{2, 1, 75, 0, "Tutorial 2", "LEVEL 2", 3, 1, false},  // Tutorial 3 is a Boss level: no counter
          Case{4, 2, 250, 0, "Level 2", "LEVEL 5", 3, 1, false},     // up to the Boss of Level 3
          Case{4, 4, 1234, 1, "Level 4", "LEVEL 7", 6, 0, true}}) {  // Level 4 to the Boss of Level 9
        SCOPED_TRACE(c.levelName);
        // Built anew on each pass, so the counters of one case are not mixed with the next one's.
        test::GameRun run;
        run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, c.tutorial);
        run.Save(LevelManager::PREFS_LEVEL, c.level);
        run.Save(CurrencyManager::PREFS_COINS, c.coins);
        run.Save(LevelManager::PREFS_BOSSES_KILLED, c.bosses);
        run.LaunchToLevel();
        ASSERT_EQ(run.LevelName(), std::string(c.levelName) + "(Clone)");

        EXPECT_EQ(run.TextOf(kStart + "Level"), c.levelText);
        EXPECT_EQ(run.TextOf(run.LevelName() + "/Finish Line/Elevator/Level Sign/Next Level"),
                  std::to_string(GameManager::DisplayedLevel() + 1))
            << "the elevator at the finish shows the next level";
        EXPECT_EQ(run.TextOf(kStart + "Cash/Amount"), std::to_string(c.coins));
        EXPECT_EQ(run.IsShown(kStart + "Bosses Killed"), c.bossTargetShown);
        // The text is read in the cases where the label is hidden too, so it has to be filled in
        // whether or not it shows. No bosses killed gives "TARGET 1".
        EXPECT_EQ(run.TextOf(kStart + "Bosses Killed"), "TARGET " + std::to_string(c.bosses + 1));
        // Without the remote configuration the duel's entry stays as the scene has it: hidden.
        EXPECT_FALSE(run.IsShown(kStart + "Duel Button"));

        engine::GameObject* stripObject = run.Find(kStart + "Level Strip");
        ASSERT_NE(stripObject, nullptr);
        const LevelUI* strip = stripObject->GetComponent<LevelUI>();
        // An ASSERT, because the loop below indexes the icons up to the expected count.
        ASSERT_EQ(static_cast<int>(strip->Icons().size()), c.stripIcons);
        for (int i = 0; i < c.stripIcons; ++i) {
            // The first child of an icon is its lit mark. Levels already passed stay lit as well:
            // with currentIcon 1 of three, marks 0 and 1 are on and mark 2 is off.
            engine::GameObject& mark = strip->Icons()[i]->GetTransform().GetChild(0)->GetGameObject();
            EXPECT_EQ(mark.ActiveSelf(), i <= c.currentIcon) << "icon " << i;
        }
        if (c.tutorial > 3) {
            EXPECT_EQ(strip->Icons().back()->Name(), "Level Icon Boss(Clone)") << "a regular stretch ends at a Boss";
        }

        run.TouchPlayfield();
        run.Frames(2);
        ASSERT_EQ(StateManager::currentState, State::Game);
        EXPECT_EQ(run.TextOf(kInGame + "Level"), c.levelText);
        EXPECT_EQ(run.TextOf(kInGame + "Cash/Amount"), std::to_string(c.coins));
        // No frame runs between the payment and the read, so the label has to follow the balance
        // at once: 1234 becomes 1274.
        CurrencyManager::AddCoins(40);
        EXPECT_EQ(run.TextOf(kInGame + "Cash/Amount"), std::to_string(c.coins + 40));

        GameManager& game = run.Game();
        int total = game.TotalEnemies();
        EXPECT_GT(total, 0);
        std::string counter = kInGame + "Enemy Counter Frame/Enemy Counter";
        EXPECT_EQ(run.TextOf(counter), fmt::format("0/{}", total));
        // The kill is reported only where another enemy remains, so the counter is read while the
        // level still has enemies left. The report goes straight to the manager; no enemy object
        // is touched.
        if (total > 1) {
            game.EnemyKilled(false);
            EXPECT_EQ(run.TextOf(counter), fmt::format("1/{}", total));
        }
    }
}

// Two pairs of counts have to agree: indicators created against enemies that are no grenade
// throwers, and indicators shown against enemies the camera cannot see.
TEST(HeadsUpDisplay, ARampageLevelMarksEveryEnemyButTheGrenadeThrowersAtTheScreensEdge) {
    test::GameRun run;
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 4);
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Level 4(Clone)");
    int marked = 0;
    for (Enemy* enemy : run.world.FindObjectsOfType<Enemy>())
        if (!enemy->GetComponent<GrenadeEnemy>()) ++marked;
    // Without an enemy to mark, the comparisons below would pass on zeros.
    ASSERT_GT(marked, 0);

    run.TouchPlayfield();
    run.Seconds(0.5f);
    engine::GameObject* screen = run.Find("Canvas/Safe Area/In-Game Screen");
    ASSERT_NE(screen, nullptr);
    int indicators = 0, shown = 0;
    // The screen is 540 by 960 with its middle at (270, 480). The factors give half extents of
    // 229.5 and 384, so indicators sit on a rectangle from x 40.5 to 499.5 and y 96 to 864.
    const float cx = 270, cy = 480, bx = 270 * 0.85f, by = 480 * 0.8f;  // the enemy template's factors
    for (engine::Transform* child : screen->GetTransform().Children()) {
        if (child->GetGameObject().Name() != "Enemy Marker(Clone)") continue;
        // Counted before the active check, since an enemy in view keeps its indicator, only
        // switched off.
        ++indicators;
        if (!child->GetGameObject().ActiveSelf()) continue;
        ++shown;
        engine::Vector3 p = child->Position();
        // On the left or right edge, and no further up or down than the corners. At (499.5, 700)
        // the x offset is exactly 229.5 and the y offset 220, within 384. A corner satisfies both
        // tests.
        bool onSide = std::fabs(std::fabs(p.x - cx) - bx) < 0.5f && std::fabs(p.y - cy) <= by + 0.5f;
        bool onTopOrBottom = std::fabs(std::fabs(p.y - cy) - by) < 0.5f && std::fabs(p.x - cx) <= bx + 0.5f;
        EXPECT_TRUE(onSide || onTopOrBottom) << "indicator at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(indicators, marked);
    int offScreen = 0;
    for (PositionUIMarker* marker : run.world.FindObjectsOfType<PositionUIMarker>()) {
        // Exactly one of the two holds: the marker is enabled, or its object is a grenade thrower.
        EXPECT_TRUE(marker->Enabled() != static_cast<bool>(marker->GetComponent<GrenadeEnemy>()));
        if (!marker->Enabled()) continue;
        // Visibility is worked out from the camera, independently of the indicators. The z test
        // matters because a point behind the camera can still project to x and y inside the
        // screen.
        engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(marker->GetTransform().Position());
        if (!(p.z > 0 && p.x > 0 && p.x < 540 && p.y > 0 && p.y < 960)) ++offScreen;
    }
    // No frame has run since the indicators were counted, so both numbers describe the same
    // moment.
    EXPECT_EQ(shown, offScreen);
}

// A rectangle's corners on screen: bottom-left and top-right.
struct ScreenBox {
    float left, bottom, right, top;
};
// Corners 0 and 2 are opposite ones, which is enough for an upright rectangle. The object must
// carry a UiRect.
ScreenBox BoxOf(engine::GameObject& o) {
    auto c = o.GetComponent<engine::UiRect>()->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The power bar's fill rises from the bottom of its frame's inner area, as high as the bar's value, and
// never leaves the frame: set at its ends and middle, and while the real bar runs up and down.
TEST(HeadsUpDisplay, ThePowerBarsFillStaysInsideItsFrame) {
    // No window and no drawing: the test reads layout corners, not pixels.
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.LaunchToLevel();
    run.Game().StartMinigame();
    run.Frames(1);
    const std::string bar = "Canvas/Safe Area/Minigame Screen/Power Bar";
    ASSERT_TRUE(run.IsShown(bar));
    engine::Slider* slider = run.Find(bar)->GetComponent<engine::Slider>();
    engine::GameObject& frame = *run.Find(bar);
    engine::GameObject& area = *run.Find(bar + "/Fill Area");
    engine::GameObject& fill = *run.Find(bar + "/Fill Area/Fill");
    // Compares the three boxes to within half a pixel. With an area from y 100 to 300, a value of
    // 0.5 must put the fill's top at 200, and 0 must put it on the bottom edge.
    auto check = [&](float value) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        ScreenBox f = BoxOf(frame), a = BoxOf(area), b = BoxOf(fill);
        EXPECT_GE(b.left, f.left - 0.5f);
        EXPECT_LE(b.right, f.right + 0.5f);
        EXPECT_GE(b.bottom, f.bottom - 0.5f);
        EXPECT_LE(b.top, f.top + 0.5f);
        EXPECT_NEAR(b.bottom, a.bottom, 0.5f) << "it rises from the bottom";
        EXPECT_NEAR(b.top, a.bottom + value * (a.top - a.bottom), 0.5f);
    };
    engine::UiSystem* ui = run.world.GetSubsystem<engine::UiSystem>();
    for (float value : {0.0f, 0.5f, 1.0f}) {
        slider->SetValue(value);
        // The layout is updated by hand and checked before another frame runs, so the moving bar
        // cannot replace the value just set.
        ui->UpdateLayout();
        check(value);
    }
    // Up to full and back down, in real time.
    for (int f = 0; f < 90; ++f) {
        run.Frames(1);
        // Brings the rectangles up to date with the value this frame left, which is the one read
        // on the next line.
        ui->UpdateLayout();
        check(slider->NormalizedValue());
    }
}

}  // namespace
