/*
 * Arms the enemy on its first alert and then runs each strike as a routine. Three flags tie the
 * parts together: _isChargingAttack locks the state behaviour for the length of a sequence,
 * _strikeArmed decides whether StartAttack is accepted, and IsAttacking keeps the lunge going
 * until EndAttack clears it. The hero's combo, seen through _beingAttacked, can end a sequence
 * before the clip is played.
 */
#include "game/Scripts/Entities/DualSwordEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/LivingHero.h"

namespace {

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const engine::Ref<engine::GameObject>& o : objects)
        if (engine::GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

void DualSwordEnemy::Describe(engine::Fields<DualSwordEnemy>& f) {
    f.Include<AdvancedEnemy>();
    f.Field("backSwords", &DualSwordEnemy::backSwords);
    f.Field("handSwords", &DualSwordEnemy::handSwords);
    f.Field("chargingDelay", &DualSwordEnemy::chargingDelay, 1.0f);
    f.Field("warningDelay", &DualSwordEnemy::warningDelay, 0.4f);
    f.Field("blinkingSpeed", &DualSwordEnemy::blinkingSpeed, 25.0f);
    f.Field("attackMovementSpeed", &DualSwordEnemy::attackMovementSpeed, 5.0f);
    f.Field("delayAfterAttack", &DualSwordEnemy::delayAfterAttack, 0.5f);
    f.Field("attackCollider", &DualSwordEnemy::attackCollider);
    f.Field("attackDamage", &DualSwordEnemy::attackDamage, 1);
    f.Field("chargingBar", &DualSwordEnemy::chargingBar);
    f.Method("StartAttack", &DualSwordEnemy::StartAttack);
    f.Method("EndAttack", &DualSwordEnemy::EndAttack);
    f.Method("WeaponSwitch", &DualSwordEnemy::WeaponSwitch);
}

void DualSwordEnemy::Awake() {
    // The match is case-sensitive: "HammerGuard" gets the hammer, "hammerGuard" the two swords.
    Weapon = GetGameObject().Name().find("Hammer") != std::string::npos ? EnemyWeapon::HAMMER : EnemyWeapon::DUAL_SWORD;
    _strike.Prepare(attackCollider.Get(), chargingBar.Get());
    // Carried on the back until drawn.
    ShowAll(handSwords, false);
    ShowAll(backSwords, true);
}

void DualSwordEnemy::Alert() {
    // The weapons are drawn once, so later alerts return before they reach the base class or
    // restart the clip.
    if (_initialAnimPlayed) return;
    AdvancedEnemy::Alert();
    IsBusy = true;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Draw", 0, 0.0f);
    _initialAnimPlayed = true;
}

// Ends what Alert began: IsBusy stays set from the start of the draw until this call swaps the
// swords.
void DualSwordEnemy::WeaponSwitch() {
    ShowAll(backSwords, false);
    ShowAll(handSwords, true);
    IsBusy = false;
}

// _isChargingAttack outlasts the charge itself; it is cleared only after the lunge and
// delayAfterAttack, so the lock holds through those too.
bool DualSwordEnemy::LockStateBehavior() { return HeroOutOfPlay() || _isChargingAttack || _beingAttacked; }

void DualSwordEnemy::AttackPlayer(bool ignoreRange) { StartRoutine(AttackSequence(ignoreRange)); }

engine::Routine DualSwordEnemy::AttackSequence(bool ignoreRange) {
    // ignoreRange waives the sight, range and state tests and also skips the charge below, so such
    // a strike goes straight to the clip. It does not waive the checks for a combo, a running
    // strike or a dead hero.
    bool wanted = ignoreRange || (_playerInSightRange && _playerInAttackRange && _inAttackState);
    // Nothing new against a dead hero.
    if (!wanted || _beingAttacked || IsAttacking || !LivingHero(_player.Get())) {
        if (engine::UiImage* bar = chargingBar.Get()) bar->SetFillAmount(0.0f);
        _isChargingAttack = false;
        co_return;
    }
    _isChargingAttack = true;
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetEnabled(false);

    if (!ignoreRange) {
        float t = 0.0f;
        // The defaults add up to about 1.4 seconds, and a combo is noticed at the top of the next
        // pass.
        while (t < chargingDelay + warningDelay) {
            if (_beingAttacked) break;
            t += engine::Time::deltaTime;
            SetSpeedParameter(0.0f);
            Player* hero = _player.Get();
            _strike.Charge(GetTransform(), hero ? &hero->GetTransform() : nullptr, t, chargingDelay, blinkingSpeed,
                           rotationSpeed, chargingBar.Get());
            co_await engine::NextFrame();
        }
    }
    // Seized by the hero's combo: no strike (the agent waits for the next wandering to switch it on).
    if (_beingAttacked) {
        _strike.ResetBar(chargingBar.Get());
        _isChargingAttack = false;
        co_return;
    }
    if (engine::Animator* anim = _anim.Get()) anim->Play("Attack", 0, 0.0f);
    _strike.ResetBar(chargingBar.Get());
    // Armed before the first wait, so a strike event that comes early in the clip is not refused.
    _strikeArmed = true;
    co_await engine::NextFrame();
    // Waits for whichever comes first: the strike event, a combo, or the clip being replaced.
    // Unless the strike has begun, the lunge loop is skipped and only the pause and the clean-up
    // remain.
    co_await engine::Until([this] { return IsAttacking || _beingAttacked || !LungeStrike::InAttackClip(_anim.Get()); });
    // Seized during the wind-up: the clip's strike event that may still come finds nothing armed.
    _strikeArmed = false;
    while (IsAttacking) {
        // A strike whose clip was cut before its end event ends with it: a striking enemy is out of reach.
        if (!LungeStrike::InAttackClip(_anim.Get())) {
            EndAttack();
            break;
        }
        LungeStrike::Lunge(GetTransform(), attackMovementSpeed);
        co_await engine::NextFrame();
    }
    // The recovery pause comes before the agent is switched back on, so the enemy stays where the
    // lunge left it for that time.
    co_await engine::Seconds(delayAfterAttack);
    _isChargingAttack = false;
    _strike.Rearm();
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetEnabled(true);
    if (engine::UiImage* bar = chargingBar.Get()) bar->SetFillAmount(0.0f);
}

void DualSwordEnemy::StartAttack() {
    if (!_strikeArmed) return;
    IsAttacking = true;
    LungeStrike::SetBlade(attackCollider.Get(), true);
}

// Does not ask for _strikeArmed, which the sequence has already cleared by the time it lunges;
// with such a test the strike could not be ended.
void DualSwordEnemy::EndAttack() {
    IsAttacking = false;
    LungeStrike::SetBlade(attackCollider.Get(), false);
}

void DualSwordEnemy::OnTriggerStay(engine::Collider& other) {
    _strike.Touch(other, GetTransform(), IsAttacking, attackDamage);
}
