/*
 * Aims through injected touches instead of setting the view: Step picks an enemy with NextTarget,
 * turns its chest point into yaw and pitch with AnglesTo, and hands them to AimAt, which sends at
 * most one touch event a call. _down and _finger carry the finger from one call to the next, and
 * Lift releases it. The press itself drags nothing, so the view starts turning on the second call
 * at the earliest. Without a gunner who may shoot, or before the intro ends, Step lifts.
 */
#include "ShootoutGunner.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"

#include <cmath>
#include <limits>

namespace test {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 0;  // a touch, as on a phone: a fresh press does not jump the view
constexpr float kChest = 1.2f;          // metres above an enemy's feet
constexpr float kMaxDragPixels = 60.0f; // a frame's drag; larger turns take several frames

// Whole turns are taken off or added until the angle lies within -180 to 180, so a yaw difference
// goes the short way round: 179 - (-179) = 358 becomes -2.
float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

}  // namespace

FPSPlayer* ShootoutGunner::Gunner() { return Gunner(engine::FindObjectOfType<FPSPlayer>()); }

FPSPlayer* ShootoutGunner::Gunner(FPSPlayer* found) { return found && !found->StopShooting ? found : nullptr; }

engine::Vector2 ShootoutGunner::AnglesTo(const FPSPlayer& gunner, const engine::Vector3& point) {
    engine::Vector3 from = gunner.cam ? gunner.cam->Position() : gunner.GetTransform().Position();
    engine::Vector3 d = point - from;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    // A positive pitch looks down.
    float pitch = -std::atan2(d.y, flat) * engine::Mathf::Rad2Deg;
    return {WrapDegrees(yaw), pitch};
}

ShootoutEnemy* ShootoutGunner::NextTarget(const FPSPlayer& gunner) {
    ShootoutEnemy* best = nullptr;
    float bestTurn = std::numeric_limits<float>::max();
    for (ShootoutEnemy* enemy : engine::FindObjectsOfType<ShootoutEnemy>()) {
        if (enemy->IsDead) continue;
        engine::Vector2 a = AnglesTo(gunner, enemy->GetTransform().Position() + engine::Vector3{0, kChest, 0});
        // The two differences are added, not combined into a true angle; on a tie the strict
        // comparison below keeps the enemy found first.
        float turn = std::abs(WrapDegrees(a.x - gunner.Yaw())) + std::abs(a.y - gunner.Pitch());
        if (turn < bestTurn) {
            bestTurn = turn;
            best = enemy;
        }
    }
    return best;
}

void ShootoutGunner::AimAt(const FPSPlayer& gunner, engine::Vector2 angles) {
    if (!_down) {
        _finger = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
        engine::Input::InjectTouch(kFinger, engine::PointerPhase::Down, _finger);
        _down = true;
        return;
    }
    // Degrees a pixel of drag turns in one frame at full time.
    float perPixel = engine::Input::PointerAxisScale() * gunner.TurnRate() * kFrame * engine::Time::timeScale;
    // With timeScale at 0 a drag turns nothing: leaving here avoids a division by zero and keeps
    // the finger down where it is.
    if (perPixel <= 0.0f) return;
    // The y sign flips because a rising pitch looks down while a rising y drags up.
    engine::Vector2 drag{WrapDegrees(angles.x - gunner.Yaw()) / perPixel, -(angles.y - gunner.Pitch()) / perPixel};
    drag.x = engine::Mathf::Clamp(drag.x, -kMaxDragPixels, kMaxDragPixels);
    drag.y = engine::Mathf::Clamp(drag.y, -kMaxDragPixels, kMaxDragPixels);
    // Back to the middle of the screen when the finger nears an edge: a lift and a fresh press.
    engine::Vector2 next = _finger + drag;
    if (next.x < 20.0f || next.y < 20.0f || next.x > engine::Screen::Width() - 20.0f ||
        next.y > engine::Screen::Height() - 20.0f) {
        // The drag is dropped, not shortened: the next call presses at the centre and the one
        // after drags again.
        Lift();
        return;
    }
    _finger = next;
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Move, _finger);
}

void ShootoutGunner::Step() { Step(Gunner()); }

void ShootoutGunner::Step(FPSPlayer* gunner) {
    ShootoutEnemy* target = gunner && gunner->IntroFinished() ? NextTarget(*gunner) : nullptr;
    if (!target) {
        Lift();
        return;
    }
    AimAt(*gunner, AnglesTo(*gunner, target->GetTransform().Position() + engine::Vector3{0, kChest, 0}));
}

void ShootoutGunner::Lift() {
    if (!_down) return;
    engine::Input::InjectTouch(kFinger, engine::PointerPhase::Up, _finger);
    _down = false;
}

}  // namespace test
