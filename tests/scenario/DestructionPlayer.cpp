/*
 * Drives a destruction level through injected taps, presses and drags, the way a finger would.
 * Entering and starting must come before shooting, because the shots need the level's controller
 * and an unlocked weapon. The controller and the weapon are looked up in the running world at
 * every use, so nothing here outlives a scene load. The shooting loops alternate a shot with a
 * bounded wait on game state, and stop once their goal is met or the ammo is spent.
 */
#include "DestructionPlayer.h"

#include "game/voxel/CollapseBuilder.h"
#include "game/voxel/VoxelObject.h"

#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/foundation/States/StateManager.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Vector2;
using engine::Vector3;

namespace test {

namespace {
Vector2 Middle() { return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f}; }
}  // namespace

void DestructionPlayer::EnterFromStartScreen() {
    _run.Tap("Canvas/Safe Area/Start Screen/Destruction Button");
    WaitForLevelScene();
}

// Three conditions must hold together: a scene index in the destruction range, which starts at 4,
// a live controller, and the state that precedes the starting tap.
void DestructionPlayer::WaitForLevelScene() {
    const bool ready = _run.RunUntil([&] {
        return _run.SceneIndex() >= 4 && DestructionLevel::GameManager::instance.Get() &&
               Vantora::StateManager::currentState == Vantora::State::PreGame;
    }, 600);
    ASSERT_TRUE(ready) << "no destruction level opened (scene " << _run.SceneIndex() << ")";
    // The panels take their first state 0.1 s into the scene.
    _run.Seconds(0.3f);
}

DestructionLevel::GameManager& DestructionPlayer::Game() {
    DestructionLevel::GameManager* game = DestructionLevel::GameManager::instance.Get();
    EXPECT_NE(game, nullptr);
    return *game;
}

DestructionLevel::Demo_Weapon* DestructionPlayer::Weapon() {
    for (DestructionLevel::Demo_Weapon* w : _run.world.FindObjectsOfType<DestructionLevel::Demo_Weapon>())
        if (w->GetGameObject().ActiveInHierarchy()) return w;
    return nullptr;
}

void DestructionPlayer::StartLevel() {
    _run.TouchPlayfield();
    ASSERT_TRUE(_run.RunUntil([&] { return Game().Started(); }, 300)) << "the level never started";
    // The level counts as started before a weapon need be usable, so this second wait keeps the
    // first shot from meeting a locked one.
    ASSERT_TRUE(_run.RunUntil([&] { return Weapon() && !Weapon()->isDisabled; }, 300)) << "no weapon came up";
    _run.Frames(2);
}

void DestructionPlayer::EnterAndStart() {
    EnterFromStartScreen();
    // A fatal assertion returns only from the helper it fails in, so without this check the tap
    // would still be sent to a level that never opened.
    if (::testing::Test::HasFatalFailure()) return;
    StartLevel();
}

void DestructionPlayer::AimTo(Vector2 target, int holdFrames) {
    const Vector2 start = Middle();
    _run.Press(start);
    Vector2 finger = start;
    DestructionLevel::Demo_Weapon* weapon = Weapon();
    // Drag in steps; the weapon's aim point follows the finger's movement.
    for (int k = 0; k < 30 && weapon; ++k) {
        const Vector2 miss = target - weapon->screenPos;
        if (std::abs(miss.x) < 2.0f && std::abs(miss.y) < 2.0f) break;
        const float scale = weapon->aimSpeed * engine::Input::PointerAxisScale();
        // Dividing by the weapon's sensitivity turns the remaining miss in screen pixels into
        // finger travel.
        Vector2 step{miss.x / scale, miss.y / scale};
        // Half the correction per frame closes in without overshooting: if the aim follows
        // exactly, a 200 pixel miss is 100, then 50, and under the 2 pixel tolerance after seven
        // moves.
        finger = finger + step * 0.5f;
        engine::Input::InjectPointerMove(finger);
        _run.Frames(1);
    }
    _run.Frames(std::max(0, holdFrames - 1));
    _run.Release(finger);
}

void DestructionPlayer::Shoot(int holdFrames) {
    const Vector2 at = Middle();
    _run.Press(at);
    // A hold of 1 adds no frames between press and release, a hold of 30 adds 29; zero or less is
    // treated like 1.
    _run.Frames(std::max(0, holdFrames - 1));
    _run.Release(at);
}

void DestructionPlayer::ShootAt(const Vector3& world, int holdFrames) {
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Projected once, before the drag begins, so the drag chases a fixed screen point even if the
    // camera moves meanwhile.
    const Vector3 p = camera->WorldToScreenPoint(world);
    AimTo({p.x, p.y}, holdFrames);
}

void DestructionPlayer::ShootIntoTheSky() {
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vector3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 10.0f;
    ShootAt(ahead + Vector3::up * 60.0f);
}

bool DestructionPlayer::ShootUntilCollapsed(const std::string& building) {
    // The name must match in full: for "Tower" only "Tower Fragment Collapsed" counts, not other
    // loose fragments.
    auto collapsed = [&] {
        for (engine::Rigidbody* body : _run.world.FindObjectsOfType<engine::Rigidbody>())
            if (body->GetGameObject().Name() == building + " Fragment Collapsed") return true;
        return false;
    };
    while (!collapsed() && Game().Ammo > 0) {
        Shoot();
        _run.RunUntil(collapsed, 150);
    }
    return collapsed();
}

// The building's own work after a hit (the mesh and collider rebuild, the fragment search, the collapse pass)
// runs on workers and ends in whatever frame the machine allows; the next shot waits for it, so a loaded
// machine aims at the same building as a quiet one.
bool DestructionPlayer::BuildingsSettled() {
    for (const engine::Ref<Shardwell::VoxelObject>& ref : Game().Buildings()) {
        const Shardwell::VoxelObject* b = ref.Get();
        if (!b) continue;
        if (b->PendingMeshBuilds() > 0 || b->FragmentSearchRunning() || b->FragmentReleaseRunning() ||
            b->RecalculationRunning() ||
            b->needsCollapsing || b->activeCollapsing || (b->collapseBuilder && !b->collapseBuilder->IsCompleted()))
            return false;
    }
    return true;
}

bool DestructionPlayer::WinByShooting() {
    while (!Game().Completed() && Game().Ammo > 0) {
        Weapon()->autoFire ? Shoot(30) : Shoot();
        _run.RunUntil([&] { return Game().Completed() || (Weapon() && !Weapon()->isReloading); }, 300);
        // A projectile still in flight has started no work on a building, which would then look
        // settled; this pause lets the shot land first.
        _run.Seconds(1.2f);
        _run.RunUntil([&] { return Game().Completed() || BuildingsSettled(); }, 600);
    }
    // Damage from the last shot may still complete the level, so the result is read only after
    // this.
    _run.Seconds(2.0f);
    return Game().Completed();
}

void DestructionPlayer::WaitForPanel(const std::string& panel) {
    ASSERT_TRUE(_run.RunUntil([&] { return _run.IsShown("Canvas/Safe Area/" + panel); }, 600))
        << panel << " never showed";
}

}  // namespace test
