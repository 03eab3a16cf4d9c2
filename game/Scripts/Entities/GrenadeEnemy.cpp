/*
 * Two clocks drive the throw: a routine times the target marker and the start of the clip, and the
 * clip's events then call ShowGrenade and ThrowGrenade. The grenade is launched from the hand's
 * position with a velocity worked out by GrenadeSpawner, and it receives this enemy so that it can
 * call HideTargetFX. The routine shows the marker again at the start of the next cycle.
 */
#include "game/Scripts/Entities/GrenadeEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Objects/Grenade.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"

#include <algorithm>

using engine::Vector3;

namespace {
constexpr const char* kThrowState = "Grenade Throw";
}

void GrenadeEnemy::Describe(engine::Fields<GrenadeEnemy>& f) {
    f.Include<Enemy>();
    f.Field("grenadeThrowDelay", &GrenadeEnemy::grenadeThrowDelay, 3.0f);
    f.Field("targetFXTimeBeforeAnim", &GrenadeEnemy::targetFXTimeBeforeAnim, 1.0f);
    f.Field("grenadeAngle", &GrenadeEnemy::grenadeAngle, 45.0f);
    f.Field("targetLocation", &GrenadeEnemy::targetLocation);
    f.Field("grenadeInHand", &GrenadeEnemy::grenadeInHand);
    f.Field("grenadePrefab", &GrenadeEnemy::grenadePrefab);
    f.Field("targetFX", &GrenadeEnemy::targetFX);
    // Clip events reach these two methods by name, so the strings must match those in the clip.
    f.Method("ShowGrenade", &GrenadeEnemy::ShowGrenade);
    f.Method("ThrowGrenade", &GrenadeEnemy::ThrowGrenade);
}

void GrenadeEnemy::Start() {
    Enemy::Start();
    _targetFX = GrenadeSpawner::MakeTargetMarker(grenadePrefab, targetFX, targetLocation.Get(), GetGameObject().Name());
    if (engine::Transform* target = targetLocation.Get()) {
        Vector3 to = target->Position() - GetTransform().Position();
        // Height is dropped so that the enemy stays upright; a target straight above or below
        // leaves no direction, and the old facing is kept.
        to.y = 0.0f;
        if (to.SqrMagnitude() > 0.0f) GetTransform().SetForward(to);
    }
    _anim = GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* anim = _anim.Get()) {
        anim->Play(kThrowState, 0, 0.0f);
        anim->speed = 0.0f;  // the throw's first pose, held until the first throw
    }
    if (engine::GameObject* hand = grenadeInHand.Get()) hand->SetActive(false);
    StartRoutine(ThrowLoop());
}

engine::Routine GrenadeEnemy::ThrowLoop() {
    while (!_isDead) {
        if (engine::GameObject* marker = _targetFX.Get()) marker->SetActive(true);
        co_await engine::Seconds(targetFXTimeBeforeAnim);
        if (engine::Animator* anim = _anim.Get()) {
            anim->speed = 1.0f;
            // Playing from time 0 restarts the clip each cycle, even if the last throw still holds
            // its final pose.
            anim->Play(kThrowState, 0, 0.0f);
        }
        // Waits out the rest of the period: with the defaults 1 s of marker plus 2 s makes 3 s
        // from marker to marker. If the marker time is longer than the delay, this wait is 0 and
        // the marker time alone sets the period.
        co_await engine::Seconds(std::max(0.0f, grenadeThrowDelay - targetFXTimeBeforeAnim));
    }
}

void GrenadeEnemy::ShowGrenade() {
    if (engine::GameObject* hand = grenadeInHand.Get()) hand->SetActive(true);
}

void GrenadeEnemy::ThrowGrenade() {
    engine::GameObject* hand = grenadeInHand.Get();
    engine::Transform* target = targetLocation.Get();
    // Tested before anything changes, so a missing reference leaves the grenade in the hand as it
    // was.
    if (!hand || !target || !grenadePrefab) return;
    hand->SetActive(false);
    Vector3 start = hand->GetTransform().Position();
    float g = engine::Physics::Get().Gravity().Magnitude();
    GrenadeSpawner::Launch launch =
        GrenadeSpawner::CalculateLaunch(start, target->Position(), grenadeAngle, g, GetGameObject().Name());
    // When the launch asks for a drop, the copy starts half a unit above the target instead of in
    // the hand.
    Vector3 at = launch.dropAtTarget ? target->Position() + Vector3::up * 0.5f : start;
    engine::GameObject* copy = engine::Instantiate(grenadePrefab, at, engine::Quaternion::identity);
    if (Grenade* grenade = copy ? copy->GetComponent<Grenade>() : nullptr) grenade->Init(this, launch.velocity);
}

void GrenadeEnemy::HideTargetFX() {
    if (engine::GameObject* marker = _targetFX.Get()) marker->SetActive(false);
}
