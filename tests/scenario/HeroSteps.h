#pragma once
// What a player does with the hero in the scenario tests: start a given regular level, and draw a path on
// the ground through the main camera's view; and whether the hero's legs show it running.

#include "GameRun.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Entities/Player.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test {

// The hero's animation plays its run (what the player sees, whatever the body does).
inline bool HeroRunning(Player& hero) {
    engine::Animator* anim = hero.GetComponentInChildren<engine::Animator>();
    return anim && anim->GetBool("Running");
}

// A run that starts in a regular level: the tutorial done, the level counter at `level`.
inline void StartRegular(GameRun& run, int level) {
    run.Save(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(Vantora::UI::LevelManager::PREFS_LEVEL, level);
    run.LaunchToLevel();
}

inline engine::Vector2 ScreenOf(const engine::Vector3& world) {
    engine::Camera* view = engine::Camera::Main();
    EXPECT_NE(view, nullptr) << "the main scene has no main camera";
    if (!view) return {};
    engine::Vector3 p = view->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Presses on the first point and drags through the others on the ground, a few pixels a frame, then
// lets go.
inline void DrawPath(GameRun& run, const std::vector<engine::Vector3>& points) {
    engine::Vector2 at = ScreenOf(points.front());
    engine::Input::InjectPointerDown(at);
    run.Frames(1);
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vector2 to = ScreenOf(points[i]);
        int steps = std::max(1, static_cast<int>((to - at).Magnitude() / 8.0f));
        for (int s = 1; s <= steps; ++s) {
            engine::Input::InjectPointerMove(engine::Vector2::Lerp(at, to, static_cast<float>(s) / steps));
            run.Frames(1);
        }
        at = to;
    }
    engine::Input::InjectPointerUp(at);
    run.Frames(1);
}

}  // namespace test
