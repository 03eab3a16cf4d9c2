/*
 * Each frame one sight ray decides whether the guard is awake and whether the hero is in range,
 * and from that it patrols, chases or starts a sweep. The sweep is a routine lasting many frames;
 * while it holds _isAttacking, Update returns early, so no new sweep, chase or patrol step begins.
 * The sweep lights the flames and leaves them lit, and a later chase step puts them out.
 */
#include "game/Scripts/Entities/FlamethrowerEnemy.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Entities/FlamethrowerManager.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Entities/VisionCone.h"

#include <cmath>
#include <limits>

using engine::Vector3;

void FlamethrowerEnemy::Describe(engine::Fields<FlamethrowerEnemy>& f) {
    f.Include<PatrolGuard>();
    f.Field("damageTickDelay", &FlamethrowerEnemy::damageTickDelay, 0.4f);
    f.Field("damagePerTick", &FlamethrowerEnemy::damagePerTick, 1);
    f.Field("attackDuration", &FlamethrowerEnemy::attackDuration, 2.0f);
    f.Field("attackRotationSpeed", &FlamethrowerEnemy::attackRotationSpeed, 4.0f);
    f.Field("attackRotationAmount", &FlamethrowerEnemy::attackRotationAmount, 30.0f);
}

FlamethrowerManager* FlamethrowerEnemy::Flames() const { return _flamethrower.Get(); }

void FlamethrowerEnemy::Start() {
    PatrolGuard::Start();
    _flamethrower = GetComponentInChildren<FlamethrowerManager>(true);
    // The tick values are copied into the manager here, so changing the fields afterwards does not
    // alter the burn.
    if (FlamethrowerManager* flames = _flamethrower.Get()) flames->Init(damageTickDelay, damagePerTick);
    Weapon = EnemyWeapon::FLAMETHROWER;
}

void FlamethrowerEnemy::Update() {
    Player* hero = LivingHero(_player.Get());
    if (!hero || _isAttacking) return;
    float dt = engine::Time::deltaTime;
    if (_playerInSightRange) sightRange = std::numeric_limits<float>::max();
    engine::RaycastHit hit;
    bool struck = SightRay(hit);
    bool seen = struck && SeesHero(hit);
    if (_alerted || seen) _playerInSightRange = true;
    // seen implies struck, so hit.distance is read only when the ray has filled it in.
    _playerInAttackRange = _playerInSightRange && seen && InAttackRange(hit.distance, attackRange, _playerInAttackRange);

    if (!_playerInSightRange) {
        if (waypointsParent) Patrol(dt);
    } else if (_playerInAttackRange) {
        StartRoutine(Sweep());
    } else if (Chase(dt)) {
        if (FlamethrowerManager* flames = _flamethrower.Get()) flames->ToggleFlames(false);
    }
}

engine::Routine FlamethrowerEnemy::Sweep() {
    if (Player* hero = _player.Get()) FaceAtOnce(hero->GetTransform().Position());
    // Taken after the turn to the hero, so the swing is centred on where the hero stood when the
    // sweep began.
    Vector3 start = GetTransform().LocalEulerAngles();
    Play("Aim");
    _isAttacking = true;
    if (VisionCone* cone = _visionCone.Get()) {
        cone->SetChaseMaterial(true);
        cone->ToggleRotationLock(true);
    }
    if (FlamethrowerManager* flames = _flamethrower.Get()) flames->ToggleFlames(true);
    float t = 0.0f;
    while (t < attackDuration) {
        t += engine::Time::deltaTime;
        // The offset is added to the fixed start angles, not to the current ones, so no error
        // builds up. With the defaults, t = 0.39 gives sin(1.57), about 1, and so the full 30
        // degrees; a whole swing takes about 1.57 s.
        GetTransform().SetLocalEulerAngles(start +
                                           Vector3{0.0f, attackRotationAmount * std::sin(t * attackRotationSpeed), 0.0f});
        co_await engine::NextFrame();
    }
    _isAttacking = false;
    // The flames burn on; the next chase puts them out.
    if (VisionCone* cone = _visionCone.Get()) cone->ToggleRotationLock(false);
}
