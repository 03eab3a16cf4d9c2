// The hero's fight: the attack picked for a touched enemy, combos, slashes and strong attacks, timed by
// the clips' events.

#include "game/Scripts/Entities/Player.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/PlayerShared.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Utilities/CameraController.h"

using engine::Vector3;
using PlayerShared::Camera;
using PlayerShared::ToggleMoveCamera;

namespace {

constexpr float kSamePointSqr = 1e-10f;  // 1e-5 apart or closer: no direction between them

// Gives zero instead of normalising a near-zero offset, so a victim standing exactly on the hero
// gets no push direction. Height counts in the length: an offset of (3, 4, 0) gives (0.6, 0.8, 0),
// and a caller that then drops y is left with 0.6.
Vector3 UnitToward(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    return d.SqrMagnitude() <= kSamePointSqr ? Vector3::zero : d.Normalized();
}

void PlayBlood() {
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
}

}  // namespace

// ---- the fight ----

void Player::Execute(Enemy* enemy) {
    if (!enemy) return;
    // A combo's last hit decides on its enemy even though the hero stands.
    if (!_isMoving && !_enemy) return;
    // Tested before the level type, so such an enemy gets the strong attack even in levels that
    // would otherwise play a finisher.
    if (enemy->PairedObject || enemy->SliceOnKill) {
        StartRoutine(HandleStrongAttack(enemy));
        return;
    }
    bool finisher = false;
    switch (LevelType) {
        case ::LevelType::Boss:
            finisher = true;
            break;
        case ::LevelType::Execute:
        case ::LevelType::Rescue:
        case ::LevelType::Runner:
            finisher = !enemy->GetComponent<ChasingEnemy>();
            break;
        case ::LevelType::Rampage:
        case ::LevelType::Defend: {
            // Without a manager the last enemy cannot be told, and the plain attack is used.
            GameManager* game = GameManager::instance.Get();
            finisher = game && game->IsLastEnemy();
            break;
        }
        default:
            break;
    }
    if (finisher)
        HandleExecution(enemy);
    else
        Attack(enemy);
}

// Holds the hero from the first touch until ComboEnded: IsBusy makes the physics step zero its
// velocity, and the cleared _isMoving turns further touches away at the guard.
void Player::EnemyHit(Enemy* enemy) {
    if (!enemy || !_isMoving) return;
    AdvancedEnemy* advanced = enemy->GetComponent<AdvancedEnemy>();
    if (!advanced || advanced->IsBusy) return;
    IsBusy = true;
    // Comes before the combo clip is played, because stopping can itself play an idle clip that
    // would replace it.
    StopMoving(false);
    _enemy = enemy;
    advanced->SetAttacked(true);
    if (engine::Animator* anim = _anim.Get()) anim->Play("Combo", 0, 0.0f);
    if (CameraController* camera = Camera()) camera->StartExecutionCamera(&GetTransform(), &enemy->GetTransform());
}

// Same hold as EnemyHit, but the boss is not asked whether it is busy; only a standing hero is
// refused.
void Player::BossHit(Boss* boss) {
    if (!boss || !_isMoving) return;
    IsBusy = true;
    StopMoving(false);
    _boss = boss;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Combo", 0, 0.0f);
    if (CameraController* camera = Camera()) camera->StartExecutionCamera(&GetTransform(), &boss->GetTransform());
    boss->HideMarker();
    boss->BeingAttacked = true;
}

// Passes one blow of the combo clip to its target, the boss first. Outside a combo both references
// are empty and nothing happens.
void Player::TriggerHit() {
    // Held weakly: a combo target killed meanwhile is simply skipped.
    if (_boss) {
        if (Boss* boss = _boss.Get()) boss->Attacked();
        return;
    }
    if (Enemy* enemy = _enemy.Get()) enemy->Attacked();
}

void Player::ComboEnded() {
    IsBusy = false;
    if (Boss* boss = _boss.Get()) boss->BeingAttacked = false;
    if (Enemy* enemy = _enemy.Get())
        if (AdvancedEnemy* advanced = enemy->GetComponent<AdvancedEnemy>()) advanced->SetAttacked(false);
    StartRoutine(SetCameraMode());
    // Dropped only after the flags above were reset through them. From here on Execute again
    // ignores enemies touched by a standing hero.
    _boss = nullptr;
    _enemy = nullptr;
    if (CameraController* camera = Camera()) camera->ExecutingBoss = false;
}

engine::Routine Player::SetCameraMode() {
    ToggleMoveCamera(false);
    // The combo cleared _isMoving, and the controls can set it again only once IsBusy is off. The
    // frame's wait gives them that chance before the camera is chosen.
    co_await engine::NextFrame();
    if (_isMoving) ToggleMoveCamera(true);
}

void Player::Attack(Enemy* enemy) {
    if (!enemy) return;
    if (LevelType == ::LevelType::Combo)
        StartRoutine(HandleAttack1(enemy));
    else
        StartRoutine(HandleAttack2(enemy));
}

engine::Routine Player::HandleAttack1(engine::Ref<Enemy> target) {
    movementSpeed = 0.0f;  // the physics step then writes nothing to the body
    if (engine::Animator* anim = _anim.Get()) anim->Play("Attack", 0, 0.0f);
    // A stumble replaces the clip before its events: it ends the attack too, or the hero would stay frozen.
    co_await engine::Until([this] { return _attacking || _isFalling; });
    if (!_isFalling) {
        // Looked up again after the wait, since the enemy may have been destroyed while the clip
        // ran up to its blow.
        if (Enemy* enemy = target.Get()) {
            Vector3 dir = UnitToward(GetTransform().Position(), enemy->GetTransform().Position());
            dir.y = 0.0f;
            enemy->Ragdoll(dir, 1.0f);
            PlayBlood();
        }
        co_await engine::Until([this] { return !_attacking || _isFalling; });
    }
    // Restored from the stored speed, not from a value read on entry: a second attack begun during
    // the first would have read 0 and left the hero frozen.
    movementSpeed = _originalSpeed;
}

engine::Routine Player::HandleAttack2(engine::Ref<Enemy> target) {
    // Clears what an unfinished slash may have left set; otherwise the wait below would pass at
    // once and the blow would land before its clip event.
    _attacking = false;
    // Until the blow lands, the joystick step asks for zero speed and a finisher cannot start.
    IsExecuting = true;
    // The first slash is 1, odd: "Attack 2", pushing to the left. The second is 2, even: "Attack
    // 1", pushing to the right.
    int slash = ++_attackCounter;
    bool even = slash % 2 == 0;
    if (engine::Animator* anim = _anim.Get()) {
        anim->SetLayerWeight(1, 1.0f);
        anim->Play(even ? "Attack 1" : "Attack 2", 1, 0.0f);
    }
    co_await engine::Until([this] { return _attacking; });
    IsExecuting = false;
    Vector3 right = GetTransform().Right();
    Vector3 side = even ? right : -right;
    // Read when the blow lands, so a turn during the wind-up counts. Facing (0, 0, 1), an even
    // slash pushes along (0.5, 0, 0.5) and an odd one along (-0.5, 0, 0.5).
    Vector3 dir = (GetTransform().Forward() + side) * 0.5f;
    dir.y = 0.0f;
    if (Enemy* enemy = target.Get()) {
        enemy->Ragdoll(dir, 1.0f);
        PlayBlood();
    }
    co_await engine::Until([this] { return !_attacking; });
    // A later slash owns the upper body now.
    if (_attackCounter == slash)
        if (engine::Animator* anim = _anim.Get()) anim->SetLayerWeight(1, 0.0f);
}

engine::Routine Player::HandleStrongAttack(engine::Ref<Enemy> target) {
    Enemy* enemy = target.Get();
    // Leaves before IsBusy is set, as nothing would release the hero afterwards.
    if (!enemy) co_return;
    IsBusy = true;
    StopMoving(false);
    if (engine::Animator* anim = _anim.Get()) anim->Play(enemy->SliceOnKill ? "Slice Attack" : "Strong Attack", 0, 0.0f);
    if (engine::Transform* paired = enemy->PairedObject.Get()) {
        // One unit beyond the enemy, on the side away from the paired object, facing it.
        Vector3 at = enemy->GetTransform().Position();
        // With the paired object at (0, 0, 0) and the enemy at (3, 0, 0), the hero lands at (4, 0,
        // 0) and looks back along -x, the enemy between the two.
        Vector3 d = UnitToward(paired->Position(), at);
        GetTransform().SetPosition(at + Vector3{d.x, 0.0f, d.z});
        Vector3 look = paired->Position() - GetTransform().Position();
        look.y = 0.0f;
        Face(look);
    }
    // Copied now because it is needed after the wait, when the enemy may no longer exist.
    bool minigame = enemy->TriggerMinigame;
    if (minigame) {
        enemy->MinigameStarted();
        if (CameraController* camera = Camera()) {
            camera->MinigameTarget = &enemy->GetTransform();
            camera->MinigamePaired = enemy->PairedObject;
            camera->StartMinigameCamera();
        }
        if (GameManager* game = GameManager::instance.Get()) game->StartMinigame();
    }
    co_await engine::Until([this] { return _attacking || _isFalling; });
    if (_isFalling) co_return;  // the stumble clears IsBusy
    if (Enemy* victim = target.Get()) victim->Ragdoll(Vector3::zero, RagdollForceMultiplier);
    // The multiplier serves one strong kill; the next one uses 1 unless it is set again.
    RagdollForceMultiplier = 1.0f;
    PlayBlood();
    if (CameraController* camera = Camera()) camera->ApplyTimeScale();
    // Only the minigame framing ends the slow motion by itself.
    if (!minigame) StartRoutine(RestoreTimeAfterStrongAttack());
    co_await engine::Until([this] { return !_attacking; });
    IsBusy = false;
}

engine::Routine Player::RestoreTimeAfterStrongAttack() {
    CameraController* camera = Camera();
    // Counted in real time, as the slow motion being ended would stretch a scaled wait: at a time
    // scale of 0.2, one second would last five.
    co_await engine::RealSeconds(camera ? camera->delayAfterMinigame : 0.0f);
    // The camera is fetched anew because it may have changed during the wait. A minigame begun
    // meanwhile keeps its slow motion, which its own framing ends.
    if (CameraController* now = Camera(); now && !now->MinigameInProgress) now->RestoreTimeScale();
}

// Null outside a combo, and also when the target was destroyed during one.
Enemy* Player::ComboEnemy() const { return _enemy.Get(); }

Boss* Player::ComboBoss() const { return _boss.Get(); }

void Player::PlaySlashFX() {
    if (engine::ParticleSystem* fx = slashFX.Get()) fx->Play();
}
