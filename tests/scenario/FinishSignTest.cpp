// The finish gate's next-level sign in real levels: seen on the way in, never under the in-play level
// label, enemy counter or coin counter, and gone with the gate once the hero has arrived, so it is not
// drawn over the sword screen either.

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/CollectibleSword.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " - " << b.right << ", " << b.top << "]";
}

Box HudBox(test::GameRun& run, const std::string& path) {
    auto* rect = run.Find(path)->GetComponent<engine::UiRect>();
    auto c = rect->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The sign's board as the main camera draws it, in view pixels; false when any corner is behind it.
bool SignOnScreen(engine::UiRect& sign, Box& box) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vector3& corner : sign.WorldCorners()) {
        engine::Vector3 p = camera->WorldToScreenPoint(corner);
        if (p.z <= 0.0f) return false;
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return true;
}

struct Case {
    int tutorial, level;  // saved counters: which level opens
};

TEST(FinishSign, ClearOfTheHudOnTheWayInAndGoneWithTheGate) {
    for (Case c : {Case{1, 1}, Case{4, 1}, Case{4, 3}}) {
        test::GameRun run;
        run.Save(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl, c.tutorial);
        run.Save(Vantora::UI::LevelManager::PREFS_LEVEL, c.level);
        run.LaunchToLevel();
        const std::string level = run.LevelName();
        SCOPED_TRACE(level);
        run.TouchPlayfield();
        run.DefeatEnemies();
        run.PlayShootout();
        run.CollectHostages();
        FinishLine* finish = run.world.FindObjectOfType<FinishLine>();
        ASSERT_NE(finish, nullptr);
        ASSERT_TRUE(finish->IsShown());
        const std::string sign = level + "/Finish Line/Elevator/Level Sign";
        ASSERT_TRUE(run.IsShown(sign));
        auto* board = run.Find(sign)->GetComponent<engine::UiRect>();
        ASSERT_NE(board, nullptr);

        const Box label = HudBox(run, "Canvas/Safe Area/In-Game Screen/Level");
        const Box counter = HudBox(run, "Canvas/Safe Area/In-Game Screen/Cash");
        const Box enemies = HudBox(run, "Canvas/Safe Area/In-Game Screen/Enemy Counter Frame");
        // Standing ever closer in front of the gate, the view settled on the hero each time.
        engine::Transform& gate = finish->GetTransform();
        int seen = 0;
        for (float distance : {14.0f, 10.0f, 7.0f, 5.0f, 3.5f, 2.0f, 1.2f}) {
            engine::Vector3 at = gate.Position() - gate.Forward() * distance;
            at.y = run.Hero().GetTransform().Position().y;
            run.Hero().GetTransform().SetPosition(at);
            run.Frames(45);
            ASSERT_EQ(Vantora::StateManager::currentState, Vantora::State::Game) << distance << " m short";
            Box drawn;
            if (!SignOnScreen(*board, drawn)) continue;
            ++seen;
            EXPECT_FALSE(drawn.Overlaps(label))
                << distance << " m short: the sign " << drawn << " under LEVEL " << label;
            EXPECT_FALSE(drawn.Overlaps(counter))
                << distance << " m short: the sign " << drawn << " under the coin counter " << counter;
            EXPECT_FALSE(drawn.Overlaps(enemies))
                << distance << " m short: the sign " << drawn << " under the enemy counter " << enemies;
        }
        EXPECT_GT(seen, 0) << "the sign is seen on the way in";

        run.ReachFinish();
        run.Frames(3);
        EXPECT_FALSE(run.IsShown(level + "/Finish Line/Visuals")) << "the gate goes once the hero is in";
        EXPECT_FALSE(run.IsShown(sign)) << "and its sign with it";
        ASSERT_TRUE(
            run.RunUntil([] { return Vantora::StateManager::currentState == Vantora::State::EndGame; }));
    }
}

// At the start of play, in every listed level, wherever the view puts the level's far end.
TEST(FinishSign, ClearOfTheHudAtTheStartOfEveryLevel) {
    int seen = 0;
    for (const test::ListedLevel& c : test::LevelList::All()) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(c);
        run.LaunchToLevel();
        run.TouchPlayfield();
        run.Seconds(1.0f);
        const std::string sign = run.LevelName() + "/Finish Line/Elevator/Level Sign";
        if (!run.IsShown(sign)) continue;
        Box drawn;
        if (!SignOnScreen(*run.Find(sign)->GetComponent<engine::UiRect>(), drawn)) continue;
        ++seen;
        for (const char* hud : {"Level", "Cash", "Enemy Counter Frame"}) {
            if (!run.IsShown(std::string("Canvas/Safe Area/In-Game Screen/") + hud)) continue;
            Box box = HudBox(run, std::string("Canvas/Safe Area/In-Game Screen/") + hud);
            EXPECT_FALSE(drawn.Overlaps(box))
                << c.name << ": the sign " << drawn << " under " << hud << " " << box;
        }
    }
    EXPECT_GT(seen, 3) << "levels whose view shows the sign from the start";
}

// A sword picked up on the way: its screen shows the sword alone, with no sign of the level left
// drawn over it (world signs are drawn over whatever the frame shows).
TEST(FinishSign, NoneOverTheSwordScreen) {
    test::GameRun run;
    test::StartRegular(run, 1);
    CollectibleSword* pickup = run.world.FindObjectOfType<CollectibleSword>();
    ASSERT_NE(pickup, nullptr) << "the first regular level has a sword to pick up";
    run.TouchPlayfield();
    engine::Vector3 at = pickup->GetTransform().Position();
    at.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(at);
    run.Frames(3);
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(
        run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/End Screen/Sword Screen"); }, 60 * 10));
    for (engine::Canvas* canvas : run.world.FindObjectsOfType<engine::Canvas>()) {
        if (canvas->IsOverlay()) continue;
        for (engine::Text* text : canvas->GetGameObject().GetComponentsInChildren<engine::Text>())
            EXPECT_FALSE(text->GetGameObject().ActiveInHierarchy() && text->Enabled())
                << "\"" << text->GetText() << "\" of '" << canvas->GetGameObject().Name()
                << "' over the sword";
    }
}

}  // namespace
