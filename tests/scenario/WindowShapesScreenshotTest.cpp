// The start and win screens drawn in a hidden window (Xvfb in CI) given three shapes, written as PNG
// files to look at: a 9:16 phone, a 3:4 tablet and a landscape window, the portrait view pillarboxed
// in the last two. The screens' own colours are where their controls are laid out, at every shape.

#include "GameRun.h"

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::Dominant;
using test::Luminance;
using test::MeanAround;
using Vantora::State;
using Vantora::StateManager;

const std::string kWin = "Canvas/Safe Area/End Screen/Win Screen/";

struct Shape {
    const char* name;
    int width, height;
};

// A point of the view in the drawn frame (which is the view, bars aside).
engine::Vector3 InFrame(engine::Vector2 view) {
    return {view.x, view.y, 0.0f};
}

TEST(WindowShapes, StartAndWinScreensInAPhoneATabletAndALandscapeWindow) {
    // The game's window opens in its portrait shape; the player then gives it another.
    for (Shape shape :
         {Shape{"phone", 540, 960}, Shape{"tablet", 768, 1024}, Shape{"landscape", 1280, 720}}) {
        SCOPED_TRACE(shape.name);
        auto window = test::OpenHiddenWindow();
        RAZOR_REQUIRE_WINDOW(window);
        {
            test::GameRun run(window.get());
            run.LaunchToLevel();
            window->SetSize(shape.width, shape.height);
            run.Seconds(1.0f);
            engine::Image start = run.Screenshot(std::string("start_screen_") + shape.name);
            engine::ScreenRect view = engine::Screen::ViewRect();
            EXPECT_EQ(view, engine::Screen::Fit(shape.width, shape.height, 540.0f / 960.0f))
                << "the portrait view";
            ASSERT_EQ(start.Width(), view.width);
            ASSERT_EQ(start.Height(), view.height);
            engine::Vector2 title = run.ScreenCentreOf("Canvas/Safe Area/Start Screen/Title");
            int lit = 0;
            for (int dx = -100; dx <= 100; ++dx)
                if (Luminance(MeanAround(start, InFrame({title.x + dx * view.width / 540.0f, title.y}), 0)) >
                    0.6f)
                    ++lit;
            EXPECT_GT(lit, 20) << "the title's letters where the layout has them";

            run.TouchPlayfield();
            run.DefeatEnemies();
            run.ReachFinish();
            ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
            run.SettleDroppedCash();
            ASSERT_TRUE(run.RunUntil([&] { return run.PassWinExtras(); }, 60 * 20));
            run.Seconds(1.0f);
            engine::Image win = run.Screenshot(std::string("win_screen_") + shape.name);
            EXPECT_EQ(Dominant(MeanAround(win, InFrame(run.ScreenCentreOf(kWin + "Collect Button")), 3)), 1)
                << "the green collect button";

            // Collected: coins on their way from the reward to the win screen's counter.
            run.Tap(kWin + "Collect Button");
            run.Seconds(0.3f);
            engine::Image flying = run.Screenshot(std::string("win_coins_flying_") + shape.name);
            auto* flight = run.Find(kWin + "Cash")->GetComponent<CoinFlight>();
            ASSERT_NE(flight, nullptr);
            EXPECT_GT(flight->InFlight(), 0);
            engine::Transform* screen = flight->GetTransform().Parent();
            int gold = 0;
            for (int i = 0; i < screen->ChildCount(); ++i) {
                engine::Transform* t = screen->GetChild(i);
                if (t->GetGameObject().Name() != "Flying Coin") continue;
                engine::Vector3 p = t->Position();
                // Gold pixels in the coin's box: its rim and mark (its middle is stamped out).
                int radius = static_cast<int>(14.0f * view.width / 540.0f);
                int lit = 0;
                for (int dx = -radius; dx <= radius; ++dx)
                    for (int dy = -radius; dy <= radius; ++dy) {
                        engine::Color c = MeanAround(flying, InFrame({p.x + dx, p.y + dy}), 0);
                        if (c.r > 0.7f && c.g > 0.55f && c.b < 0.45f) ++lit;
                    }
                if (lit > radius * 2) ++gold;
            }
            EXPECT_GE(gold, 3) << "gold coins where the flying coins are";
        }
        engine::Screen::ResetToHeadless();
    }
}

}  // namespace
