/*
 * Runs a fighter from set-up to its fall. Awake caches the components and prepares the ragdoll
 * bodies, SetUp registers the fighter with the camera and poses the effector, and Update turns the
 * stick value into sword position and walking speed. TakeDamage raises the knock-back flag, which
 * Update obeys until KnockbackEnded clears it. Ragdoll finally hands the body over from animation
 * to physics.
 */
#include "game/Scripts/_PVP/Character.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rig/HumanoidRig.h"
#include "engine/rig/Ragdoll.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/_PVP/CustomGravity.h"
#include "game/Scripts/_PVP/HapticPlayer.h"
#include "game/Scripts/_PVP/Lenscourt.h"
#include "game/Scripts/_PVP/Sword.h"
#include "game/foundation/States/StateManager.h"

namespace Duel {

void Character::Describe(engine::Fields<Character>& f) {
    f.Include<Hittable>();
    f.Field("effector", &Character::effector);
    f.Field("effectorTargetBone", &Character::effectorTargetBone);
    f.Field("centerPosOffset", &Character::centerPosOffset);
    f.Field("effectorDistance", &Character::effectorDistance, 0.3f);
    f.Field("walkSpeed", &Character::walkSpeed, 1.0f);
    f.Field("walkAnimSpeed", &Character::walkAnimSpeed, 1.0f);
    f.Field("bloodParticles", &Character::bloodParticles);
    f.Field("slowMoTimeScale", &Character::slowMoTimeScale, 0.2f);
    f.Field("minSwordRot", &Character::minSwordRot, 0.0f);
    f.Field("maxSwordRot", &Character::maxSwordRot, 0.0f);
    f.Field("minDamage", &Character::minDamage, 10.0f);
    f.Field("maxDamage", &Character::maxDamage, 20.0f);
    f.Field("minKnockbackSpeed", &Character::minKnockbackSpeed, 1.0f);
    f.Field("maxKnockbackSpeed", &Character::maxKnockbackSpeed, 2.0f);
    f.Field("ragdollForce", &Character::ragdollForce, 0.0f);
    f.Field("ragdollForcePoint", &Character::ragdollForcePoint);
    f.Field("ragdollCustomGravity", &Character::ragdollCustomGravity, -9.81f);
    // Bound by name so that the clip's event can reach it. Without that call the fighter would go
    // on sliding backwards.
    f.Method("KnockbackEnded", &Character::KnockbackEnded);
}

void Character::Awake() {
    _anim = GetComponent<engine::Animator>();
    _rb = GetComponent<engine::Rigidbody>();
    _col = GetComponent<engine::Collider>();
    _ik = GetComponent<engine::TwoBoneIK>();
    _ragdoll = GetComponent<engine::Ragdoll>();
    // The ragdoll's bones; a sword rides on its own kinematic body and stays out of them.
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        // The root body is left out because Update drives it by velocity, which a kinematic body
        // does not follow.
        if (body == _rb.Get() || body->GetComponent<Sword>()) continue;
        // Bones stay kinematic until Ragdoll frees them, and CustomGravity does nothing in the
        // meantime.
        body->SetKinematic(true);
        _rbs.emplace_back(body);
        CustomGravity* pull = body->GetComponent<CustomGravity>();
        // A CustomGravity already on the bone is reused, but its own value gives way to the
        // fighter's.
        if (!pull) pull = body->GetGameObject().AddComponent<CustomGravity>();
        pull->gravity = ragdollCustomGravity;
    }
    // The rig's bodies are built at run time, so a scene cannot name one: the spine takes the push.
    if (!ragdollForcePoint)
        if (engine::Ragdoll* ragdoll = _ragdoll.Get()) ragdollForcePoint = ragdoll->Body(engine::HumanoidRig::kSpine);
    if (engine::Transform* e = effector.Get()) {
        // The snap to the bone must come before the centre is read, since the centre is the
        // effector's local position at that moment plus the offset.
        if (engine::Transform* bone = effectorTargetBone.Get()) e->SetPositionAndRotation(bone->Position(), bone->Rotation());
        _effectorCenterPos = e->LocalPosition() + centerPosOffset;
    }
}

engine::Rigidbody* Character::Body() const { return _rb.Get(); }
engine::Animator* Character::Anim() const { return _anim.Get(); }
engine::TwoBoneIK* Character::IK() const { return _ik.Get(); }

void Character::SetUp() {
    Hittable::SetUp();
    if (Lenscourt* camera = Lenscourt::instance.Get()) camera->AddTarget(&GetGameObject());
    // The turn is added to the effector's present rotation, so a second SetUp would turn it
    // further.
    if (engine::Transform* e = effector.Get()) e->Rotate(engine::Vector3::up, engine::Random::Range(minSwordRot, maxSwordRot));
    PlaceEffector();
}

void Character::OnDisable() {
    if (Lenscourt* camera = Lenscourt::instance.Get()) camera->RemoveTarget(&GetGameObject());
}

void Character::PlaceEffector() {
    engine::Transform* e = effector.Get();
    if (!e) return;
    // Stick x goes to local z and stick y to local y. With a distance of 0.3 and a stick of (1,
    // -0.5), the effector sits 0.3 along z and 0.15 below the centre.
    e->SetLocalPosition(_effectorCenterPos + engine::Vector3{0.0f, _joystickDir.y, _joystickDir.x} * effectorDistance);
}

void Character::Update() {
    engine::Rigidbody* rb = _rb.Get();
    if (_isBusy || IsDead || Vantora::StateManager::currentState != Vantora::State::Game) {
        // A fighter that does not move now stands: no velocity is left over from its last step.
        if (rb && !rb->IsKinematic()) rb->SetVelocity({0.0f, rb->Velocity().y, 0.0f});
        return;
    }
    PlaceEffector();
    engine::Vector3 forward = GetTransform().Forward();
    if (_isKnockedBack) {
        // Knock-back takes over the walking only: the sword has already followed the stick above.
        // The animator's Speed keeps its last value until the knock-back ends.
        if (rb) rb->SetVelocity(forward * -_knockbackSpeed);
        return;
    }
    // The stick's sign gives the direction: with walkSpeed 1 and x at -0.5 the fighter backs away
    // at 0.5 while still facing forward.
    if (rb) rb->SetVelocity(forward * (_joystickDir.x * walkSpeed));
    _movingBackwards = _joystickDir.x < 0.0f;
    if (engine::Animator* anim = _anim.Get()) anim->SetFloat("Speed", _joystickDir.x * walkAnimSpeed);
}

void Character::TakeDamage(const engine::Vector3& direction, float damage) {
    // A refused hit stops here, before Hittable sees it, so it costs no health and starts no
    // reaction.
    if (_isBusy || IsDead || Vantora::StateManager::currentState != Vantora::State::Game) return;
    Hittable::TakeDamage(direction, damage);
    if (engine::Animator* anim = _anim.Get()) {
        // An animator left at speed 0 would never reach the event that ends the knock-back, so
        // normal speed is restored first.
        anim->speed = 1.0f;
        // Accepted hits alternate between the two clips, as _animAux flips after each.
        anim->Play(_animAux ? "Hit Reaction 2" : "Hit Reaction 1", 0, 0.0f);
    }
    _animAux = !_animAux;
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlaySwordHitHaptic();
    // Drawn anew for each accepted hit. Update applies it against the fighter's facing, whatever
    // direction the blow came from.
    _knockbackSpeed = engine::Random::Range(minKnockbackSpeed, maxKnockbackSpeed);
    _isKnockedBack = true;
}

// The time scale is global, so it slows everything timed by deltaTime and not just the two
// fighters.
void Character::KillTarget(Character&) { engine::Time::timeScale = slowMoTimeScale; }

void Character::SetName(const std::string& name) {
    // Each Text found under the fighter receives the name, so one placed there for another purpose
    // would be overwritten too.
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(true)) text->SetText(name);
}

void Character::ToggleUI(bool enable) {
    if (engine::Transform* hud = _hud.Get()) hud->GetGameObject().SetActive(enable);
}

void Character::Ragdoll(const engine::Vector3& direction) {
    if (engine::Collider* col = _col.Get()) col->SetEnabled(false);
    if (engine::TwoBoneIK* ik = _ik.Get()) ik->SetEnabled(false);
    // A running animator would keep writing the bone poses that physics is about to move.
    if (engine::Animator* anim = _anim.Get()) anim->SetEnabled(false);
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    // The Ragdoll component frees its own bodies when there is one; otherwise those collected in
    // Awake are freed one by one.
    if (engine::Ragdoll* ragdoll = _ragdoll.Get())
        ragdoll->SetKinematic(false);
    else
        for (auto& body : _rbs)
            if (engine::Rigidbody* b = body.Get()) b->SetKinematic(false);
    // The push has to follow the release above, because an impulse does not move a kinematic body.
    if (ragdollForce != 0.0f)
        if (engine::Rigidbody* point = ragdollForcePoint.Get())
            point->AddForce(direction * ragdollForce, engine::ForceMode::Impulse);
}

}  // namespace Duel
