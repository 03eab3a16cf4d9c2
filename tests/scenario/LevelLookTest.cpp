// What a player sees of each level of the run: the main camera over the scene's sky and fog, the sun
// with its shadows, the ground with its walls, a body for every enemy, boss and hostage, and the finish
// gate once the kills are done; and, drawn under Xvfb, the start view's colours and a shadow.

#include "GameRun.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Renderer;
using engine::Vector3;
using Vantora::UI::LevelManager;

struct LevelAt {
    const char* name;
    int tutorialCounter;
    int levelCounter;
};

const LevelAt kLevels[] = {
    {"Tutorial 1", 1, 1}, {"Tutorial 2", 2, 1}, {"Tutorial 3", 3, 1}, {"Level 1", 4, 1},
    {"Level 2", 4, 2},    {"Level 3", 4, 3},    {"Level 4", 4, 4},    {"Level 5", 4, 5},
    {"Level 6", 4, 6},    {"Level 7", 4, 7},    {"Level 8", 4, 8},    {"Level 9", 4, 9},
};

void StartAt(test::GameRun& run, const LevelAt& at) {
    run.render->listUndrawnFrames = true;  // what the cameras see is read off the frames
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, at.tutorialCounter);
    run.Save(LevelManager::PREFS_LEVEL, at.levelCounter);
    run.LaunchToLevel();
    run.Frames(1);
}

bool DrewInLastFrame(engine::RenderSystem& render, const Renderer& renderer) {
    for (const auto& frame : render.LastFrame())
        for (const auto& drawn : frame.drawn)
            if (drawn.Get() == &renderer) return true;
    return false;
}

// How many of the renderers on `object` and below the main camera drew in the last frame.
int DrawnBelow(engine::RenderSystem& render, GameObject& object) {
    int n = 0;
    for (Renderer* r : object.GetComponentsInChildren<Renderer>(true))
        if (DrewInLastFrame(render, *r)) ++n;
    return n;
}

TEST(LevelLook, EveryLevelShowsItsGroundBodiesAndFinish) {
    for (const LevelAt& at : kLevels) {
        SCOPED_TRACE(at.name);
        test::GameRun run;
        StartAt(run, at);
        ASSERT_EQ(run.LevelName(), std::string(at.name) + "(Clone)");

        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr) << "the main scene's camera";
        EXPECT_EQ(camera->clearFlags, engine::CameraClear::Sky);
        engine::Light* sun = engine::Light::Sun();
        ASSERT_NE(sun, nullptr);
        EXPECT_NE(sun->shadows, engine::LightShadows::None);
        EXPECT_TRUE(engine::RenderSettings::Current().fog) << "the main scene's look is in force";

        GameObject* level = run.Level();
        engine::Transform* ground = level->GetTransform().Find("Ground");
        ASSERT_NE(ground, nullptr);
        int groundRenderers = static_cast<int>(ground->GetGameObject().GetComponentsInChildren<Renderer>().size());
        EXPECT_GE(groundRenderers, 3) << "the floor and both walls";
        EXPECT_EQ(DrawnBelow(*run.render, ground->GetGameObject()), groundRenderers);

        int bodies = 0;
        auto expectBody = [&](GameObject& who) {
            EXPECT_GT(DrawnBelow(*run.render, who), 0) << who.Name() << " has no body in view";
            ++bodies;
        };
        expectBody(run.Hero().GetGameObject());  // the start screen shows the hero where the level begins
        for (Enemy* e : run.world.FindObjectsOfType<Enemy>()) expectBody(e->GetGameObject());
        for (Boss* b : run.world.FindObjectsOfType<Boss>()) expectBody(b->GetGameObject());
        for (Hostage* h : run.world.FindObjectsOfType<Hostage>()) expectBody(h->GetGameObject());
        EXPECT_GT(bodies, 0);

        FinishLine* finish = run.world.FindObjectOfType<FinishLine>();
        ASSERT_NE(finish, nullptr);
        ASSERT_GT(finish->GetTransform().ChildCount(), 0);
        GameObject& gate = finish->GetTransform().GetChild(0)->GetGameObject();
        ASSERT_FALSE(gate.GetComponentsInChildren<Renderer>(true).empty()) << "the finish line has a look";
        EXPECT_EQ(DrawnBelow(*run.render, gate), 0) << "hidden until the kills are done";
        run.TouchPlayfield();
        run.DefeatEnemies();
        run.CollectHostages();
        ASSERT_TRUE(run.RunUntil([&] { return finish->IsShown(); }, 120));
        // The camera glides back from the last fight's framing; a runner may reach the line soon after.
        EXPECT_TRUE(run.RunUntil([&] { return DrawnBelow(*run.render, gate) > 0; }, 60 * 3))
            << "the finish gate comes into view once shown";
    }
}

TEST(LevelLook, TheStartViewShowsTheLevelsColoursAndShadows) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    {
        test::GameRun run(window.get());
        StartAt(run, kLevels[0]);
        run.DrawFrame();
        engine::Image frame = run.render->ReadFrame();
        ASSERT_EQ(frame.Width(), engine::Screen::Width());
        engine::Camera* camera = engine::Camera::Main();
        auto at = [&](const Vector3& world) {
            Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_GT(screen.z, 0.0f);
            return test::MeanAround(frame, screen, 2);
        };

        Enemy* enemy = run.world.FindObjectOfType<Enemy>();
        ASSERT_NE(enemy, nullptr);
        Vector3 feet = enemy->GetTransform().Position();
        engine::Color clothes = at(feet + Vector3{0, 1.2f, 0});
        EXPECT_LT(clothes.r + clothes.g + clothes.b, 0.6f) << "the masked enemy's dark clothes";

        // The hero's head's shadow on the floor, against the same floor tile a little further along (the
        // hero stands in the open lower part of the start screen, the enemy behind the level strip).
        Vector3 head = run.Hero().GetTransform().Position() + Vector3{0, 1.55f, 0};
        Vector3 light = engine::Light::Sun()->GetTransform().Forward();
        ASSERT_LT(light.y, -0.1f);
        Vector3 shadow = head + light * (head.y / -light.y);
        Vector3 lit = shadow + Vector3{0.8f, 0, 0};
        ASSERT_EQ(std::floor(shadow.x / 2), std::floor(lit.x / 2)) << "move the reference point onto the tile";
        ASSERT_EQ(std::floor(shadow.z / 2), std::floor(lit.z / 2));
        engine::Color floor = at(lit);
        EXPECT_LT(test::Luminance(at(shadow)), 0.85f * test::Luminance(floor)) << "the sun's shadow";
        EXPECT_EQ(test::Dominant(floor, 0.03f), 1) << "the sage floor";

        engine::Color beyond = test::MeanAround(frame, {6.0f, engine::Screen::Height() - 6.0f, 0}, 3);
        EXPECT_GE(beyond.g, beyond.b) << "the backdrop's land past the floor's edge, not the sky";
        EXPECT_NE(test::Dominant(beyond, 0.05f), 2);
    }
    window.reset();
}

}  // namespace
