/*
 * Takes the human's fighter from its killing blow to the end of the duel. KillTarget() slows time
 * and starts MinigameDelay(), which opens the gauge; the gauge later calls EndMinigame() with the
 * result. _enemyToExecute carries the beaten enemy between those two steps and is cleared on both
 * ways out. EndMinigame() either stages a finishing move in place of both fighters or drops the
 * enemy as a ragdoll.
 */
#include "game/Scripts/_PVP/Player.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/_PVP/Enemy.h"
#include "game/Scripts/_PVP/ExecutionEnemy.h"
#include "game/Scripts/_PVP/ExecutionPlayer.h"
#include "game/Scripts/_PVP/GameManager.h"
#include "game/Scripts/_PVP/Joystick.h"

namespace Duel {

void Player::Describe(engine::Fields<Player>& f) {
    f.Include<Character>();
    f.Field("minigameUI", &Player::minigameUI);
    f.Field("delayBeforeMinigame", &Player::delayBeforeMinigame, 0.5f);
    f.Field("delayAfterExecution", &Player::delayAfterExecution, 0.5f);
}

void Player::OnEnable() {
    _isBusy = false;
    engine::Vector3 p = GetTransform().Position();
    // Puts back the height saved by EndMinigame() before a finishing move; until one has run that
    // height is 0.
    GetTransform().SetPosition({p.x, _yBeforeExecution, p.z});
}

void Player::SetUp() { Character::SetUp(); }

void Player::Update() {
    _joystickDir = Joystick::Value;
    Character::Update();
}

void Player::Die(const engine::Vector3& direction) {
    if (IsDead) return;
    Hittable::Die(direction);
    if (GameManager* game = GameManager::instance.Get()) game->LevelFailed();
    // A sword hit passes a zero direction, which has no unit vector, so near-zero input becomes
    // zero instead of being normalised.
    Ragdoll(direction.Magnitude() <= 0.00001f ? engine::Vector3::zero : direction.Normalized());
}

void Player::RegisterHit() {
    if (GameManager* game = GameManager::instance.Get()) game->PlayerHit();
}

void Player::KillTarget(Character& target) {
    engine::Time::timeScale = slowMoTimeScale;
    // The gauge opens only for an Enemy; any other Character just gets the slow motion.
    if (auto* enemy = dynamic_cast<Enemy*>(&target)) StartRoutine(MinigameDelay(enemy));
}

engine::Routine Player::MinigameDelay(engine::Ref<Enemy> enemy) {
    _isBusy = true;
    if (engine::Animator* anim = _anim.Get()) anim->SetFloat("Speed", 0.0f);
    if (GameManager* game = GameManager::instance.Get())
        if (engine::GameObject* stick = game->Joystick.Get()) stick->SetActive(false);
    // Counted in real seconds, because timeScale is already lowered and a scaled wait would last
    // longer.
    co_await engine::RealSeconds(delayBeforeMinigame);

    _enemyToExecute = enemy;
    ToggleUI(false);
    // The Ref is resolved again after the wait, since the enemy may have gone in the meantime.
    if (Enemy* e = enemy.Get()) e->ToggleUI(false);
    engine::GameObject* parent = engine::GameObject::Find(kGaugeParent);
    if (!parent) engine::Log::Error("Duel.Player: no '{}' to show the timing gauge in", kGaugeParent);
    _minigameUI = engine::Instantiate(minigameUI, parent ? &parent->GetTransform() : nullptr);
    engine::Time::timeScale = slowMoTimeScale;
}

void Player::EndMinigame(bool success) {
    if (engine::GameObject* gauge = _minigameUI.Get()) engine::Destroy(gauge);
    _minigameUI = {};
    // Normal speed returns before either ending starts, so neither plays in slow motion.
    engine::Time::timeScale = 1.0f;
    Enemy* enemy = _enemyToExecute.Get();
    GameManager* game = GameManager::instance.Get();

    // A missed tap, a vanished enemy or a missing game manager all take the plain ending.
    // LevelCompleted() is called directly on this path only.
    if (!success || !enemy || !game) {
        if (engine::Animator* anim = _anim.Get()) anim->Play("Win Pose", 0, 0.0f);
        if (engine::TwoBoneIK* ik = _ik.Get()) ik->SetEnabled(false);
        if (enemy) enemy->Ragdoll(GetTransform().Forward());
        _enemyToExecute = {};
        if (game) game->LevelCompleted();
        return;
    }

    // Saved before this object is deactivated, for OnEnable() to restore.
    _yBeforeExecution = GetTransform().Position().y;
    enemy->SetEnabled(false);
    engine::Vector3 look = enemy->GetTransform().Position() - GetTransform().Position();
    // Dropping the height difference keeps the staged move upright: an offset of (3, 1, 4) becomes
    // (3, 0, 4).
    look.y = 0.0f;
    engine::GameObject* move = engine::Instantiate(game->GetRandomExecution(), enemy->GetTransform().Position(),
                                                   engine::Quaternion::LookRotation(look));
    if (ExecutionPlayer* executioner = move ? move->GetComponentInChildren<ExecutionPlayer>() : nullptr) {
        // Delay is set before the sequence starts, and the sequence starts while this player is
        // still active.
        executioner->Delay = delayAfterExecution;
        executioner->StartExecutionSequence(this);
    }
    if (ExecutionEnemy* victim = move ? move->GetComponentInChildren<ExecutionEnemy>() : nullptr)
        if (auto* body = victim->Body())
            if (auto* own = enemy->GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
                // The staged victim takes over the beaten enemy's mesh and material, so it looks
                // like the same opponent.
                body->SetSharedMesh(own->SharedMesh());
                body->SetSharedMaterial(own->SharedMaterial());
            }
    // The blood effects are detached first, so they are no longer children of the two fighters
    // when those are deactivated below.
    for (Character* fighter : {static_cast<Character*>(this), static_cast<Character*>(enemy)})
        if (engine::ParticleSystem* blood = fighter->bloodParticles.Get()) blood->GetTransform().SetParent(nullptr);

    if (engine::Animator* anim = _anim.Get()) anim->Play("Win Pose", 0, 0.0f);
    if (engine::TwoBoneIK* ik = _ik.Get()) ik->SetEnabled(false);
    GetGameObject().SetActive(false);
    enemy->IsDead = true;
    enemy->GetGameObject().SetActive(false);
    _enemyToExecute = {};
}

}  // namespace Duel
