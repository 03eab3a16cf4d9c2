#pragma once
// A duel fighter: stands facing its opponent with a sword in the hand that the two-bone IK drives to the
// effector. A two-axis stick value (x forward/backward, y up/down) moves the effector in the fighter's
// own vertical plane and walks it along its facing. Hits knock it back until the hit-reaction clip calls
// KnockbackEnded. Moving, walking and taking damage happen only in the Game state.
//
// The rig's ragdoll bones carry the fighter when it dies; each gets a CustomGravity with
// ragdollCustomGravity; the push of the fall goes to ragdollForcePoint, the spine's body when none is
// named. A dead fighter stands still.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/_PVP/Hittable.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
class TwoBoneIK;
class Ragdoll;
}  // namespace engine

namespace Duel {

class Character : public Hittable {
  public:
    engine::Ref<engine::Transform> effector;
    engine::Ref<engine::Transform> effectorTargetBone;
    engine::Vector3 centerPosOffset;
    float effectorDistance = 0.3f;
    float walkSpeed = 1.0f;
    float walkAnimSpeed = 1.0f;
    engine::Ref<engine::ParticleSystem> bloodParticles;
    float slowMoTimeScale = 0.2f;
    float minSwordRot = 0.0f;
    float maxSwordRot = 0.0f;
    float minDamage = 10.0f;
    float maxDamage = 20.0f;
    float minKnockbackSpeed = 1.0f;
    float maxKnockbackSpeed = 2.0f;
    float ragdollForce = 0.0f;
    engine::Ref<engine::Rigidbody> ragdollForcePoint;
    float ragdollCustomGravity = -9.81f;

    static void Describe(engine::Fields<Character>& f);

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void SetUp() override;
    void TakeDamage(const engine::Vector3& direction, float damage) override;
    virtual void RegisterHit() {}
    virtual void KillTarget(Character& target);

    void KnockbackEnded() { _isKnockedBack = false; }
    void SetName(const std::string& name);
    void ToggleUI(bool enable);
    void Ragdoll(const engine::Vector3& direction);

    bool IsBusy() const { return _isBusy; }
    bool IsKnockedBack() const { return _isKnockedBack; }
    float KnockbackSpeed() const { return _knockbackSpeed; }
    engine::Vector2 JoystickDir() const { return _joystickDir; }
    void SetJoystickDir(engine::Vector2 dir) { _joystickDir = dir; }
    engine::Vector3 EffectorCenter() const { return _effectorCenterPos; }
    engine::Rigidbody* Body() const;
    engine::Animator* Anim() const;
    engine::TwoBoneIK* IK() const;

  protected:
    void PlaceEffector();

    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Collider> _col;
    engine::Ref<engine::TwoBoneIK> _ik;
    engine::Ref<engine::Ragdoll> _ragdoll;
    std::vector<engine::Ref<engine::Rigidbody>> _rbs;
    engine::Vector3 _effectorCenterPos;
    engine::Vector2 _joystickDir;
    bool _isBusy = false;
    bool _movingBackwards = false;
    bool _animAux = false;
    bool _isKnockedBack = false;
    float _knockbackSpeed = 0.0f;
};

}  // namespace Duel
