// The hero's finishers: the staged kills of an enemy or a boss, played by two doubles in a finisher
// template.

#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/LevelColors.h"

#include "engine/anim/Animator.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/foundation/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/PlayerShared.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Utilities/CameraController.h"

using engine::Vector3;
using PlayerShared::Camera;
using PlayerShared::kMinStickSqr;

namespace {

constexpr float kFacingTolerance = 20.0f;  // degrees within which a victim is not turned
// The probe starts above the hero's origin, so a floor level with the hero's feet still lies below
// the start of the ray.
constexpr float kGroundProbeLift = 1.0f;
constexpr float kGroundProbeDepth = 100.0f;

// Compares by squared distance over all four channels, alpha included. The limit of 1e-10 is a
// distance of 0.00001: rounding noise passes, while one channel off by 0.001 gives 1e-6 and counts
// as another colour.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void SetAnimatorSpeed(engine::Component* on, float speed) {
    if (!on) return;
    if (engine::Animator* anim = on->GetComponent<engine::Animator>()) anim->speed = speed;
}

}  // namespace

void Player::HandleExecution(Enemy* enemy) {
    if (enemy) StartRoutine(ExecutionSequence(enemy));
}

void Player::ExecuteBoss(Boss* boss) {
    if (boss) StartRoutine(HandleBossExecution(boss));
}

// Runs in stages: claim IsExecuting, turn the victim, build the finisher, dress both doubles, then
// hand over to the camera. Every wait may outlive the victim, so the raw pointer is read again
// from target after each one. An exit that abandons the finisher after the claim must clear
// IsExecuting, or no later finisher could start; the completed path leaves it set and the hero on
// the kUICamera layer.
engine::Routine Player::ExecutionSequence(Enemy* finished) {
    engine::Ref<Enemy> target = finished;  // the victim may go before any wait ends
    if (IsExecuting) co_return;
    // No wait separates the test from this write, so two sequences started together cannot both
    // pass.
    IsExecuting = true;
    if (CameraController* camera = Camera()) camera->ExecutingBoss = false;
    co_await engine::NextFrame();

    if (LevelType == ::LevelType::Color) {
        Enemy* enemy = target.Get();
        // White matches nobody: a white hero facing a white enemy still gives true. A mismatch
        // costs a frame and perhaps a shot, but the sequence then goes on to the kill.
        bool wrongColor = enemy && (!SameColor(_color, enemy->Color()) || SameColor(_color, engine::Color::white));
        if (wrongColor) {
            // A gun guard answers with one shot; a victim without a gun lets the frame pass.
            if (GunEnemy* guard = enemy->GetComponent<GunEnemy>()) guard->InstantAttack();
            co_await engine::NextFrame();
        }
        if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(false);
    } else {
        _attacking = false;
        StopMoving(false);
    }

    // A victim removed by something else before its double exists leaves nothing to stage.
    Enemy* enemy = target.Get();
    if (!enemy) {
        IsExecuting = false;
        co_return;
    }
    if (VisionCone* cone = enemy->GetComponentInChildren<VisionCone>(true)) cone->GetGameObject().SetActive(false);
    // Only the component is switched off here. The object stays active so that its turn toward the
    // hero can be seen, and is hidden at the end, once the double stands in its place.
    enemy->SetEnabled(false);
    co_await TurnToHero(&enemy->GetTransform(), enemy->ExecutionRotationSpeed);
    enemy = target.Get();
    if (!enemy) {
        IsExecuting = false;
        co_return;
    }

    // Set before the finisher is built, so the failure branch below has to put the hero back on
    // kPlayer.
    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kUICamera);
    engine::GameObject* staged = CreateFinisher(FinisherFor(enemy->Skin), enemy->GetTransform().Position());
    ExecutionPlayer* executioner = staged ? staged->GetComponentInChildren<ExecutionPlayer>(true) : nullptr;
    ExecutionEnemy* victim = staged ? staged->GetComponentInChildren<ExecutionEnemy>(true) : nullptr;
    // Covers two failures: no finisher at all, which CreateFinisher has already logged, and one
    // without its two doubles, which is logged and destroyed here.
    if (!executioner || !victim) {
        // Nothing to play: the enemy falls as any other would and the hero plays on.
        if (staged) {
            engine::Log::Error("Player on '{}': finisher '{}' lacks an ExecutionPlayer or ExecutionEnemy",
                               GetGameObject().Name(), staged->Name());
            engine::Destroy(staged);
        }
        SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kPlayer);
        IsExecuting = false;
        // The push runs from hero to enemy, so the body falls away from the blow: a hero at x 2
        // and an enemy at x 5 give (3, 0, 0), not normalised.
        enemy->Ragdoll(enemy->GetTransform().Position() - GetTransform().Position(), 1.0f);
        co_return;
    }

    executioner->StartExecution(this, enemy, enableSlashFXOnExecutions);
    DressExecutioner(*executioner);
    victim->ChangeMaterial(enemy->Mat());
    victim->SetWeapon(enemy->Weapon);
    SetAnimatorSpeed(victim, _speedMultiplier);
    // Fully transparent black stands for no colour and leaves the double as DressExecutioner made
    // it. This block has to follow that call, which hands _originalMat to the same ChangeSkin and
    // would otherwise replace the palette's material.
    if (LevelType == ::LevelType::Color && !SameColor(_color, engine::Color{0.0f, 0.0f, 0.0f, 0.0f})) {
        if (LevelColors* palette = _levelColors.Get(); palette && palette->PlayerMaterial)
            executioner->ChangeSkin(nullptr, palette->PlayerMaterial);
        executioner->ChangeColor(_color);
    }

    // The doubles can be destroyed during the next wait, so they are held by reference and the
    // camera starts only if both are still there.
    engine::Ref<ExecutionPlayer> executionerRef = executioner;
    engine::Ref<ExecutionEnemy> victimRef = victim;
    co_await engine::NextFrame();
    if (CameraController* camera = Camera())
        if (executionerRef && victimRef)
            camera->StartExecutionCamera(executionerRef->FramingPoint(), &victimRef->GetTransform());
    // The enemy is deactivated, not destroyed: StartExecution was given a pointer to it. The
    // boss's sequence passes null there and destroys its victim instead.
    if (Enemy* e = target.Get()) e->GetGameObject().SetActive(false);
}

// Follows the stages of ExecutionSequence and its rule of reading target again after each wait. It
// differs in having no colour step, in taking the victim's model from the boss's Type, and in
// reporting the kill itself when the finisher cannot be played.
engine::Routine Player::HandleBossExecution(Boss* finished) {
    engine::Ref<Boss> target = finished;
    if (IsExecuting) co_return;
    IsExecuting = true;
    if (CameraController* camera = Camera()) camera->ExecutingBoss = false;
    co_await engine::NextFrame();

    IsBusy = false;
    StopMoving(false);
    Boss* boss = target.Get();
    if (!boss) {
        IsExecuting = false;
        co_return;
    }
    co_await TurnToHero(&boss->GetTransform(), boss->ExecutionRotationSpeed);
    boss = target.Get();
    if (!boss) {
        IsExecuting = false;
        co_return;
    }

    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kUICamera);
    // The look is fixed because ReplaceModel puts the boss's own model into the finisher. With
    // pistols FinisherFor ignores the look anyway.
    engine::GameObject* staged = CreateFinisher(FinisherFor(EnemySkin::BUSINESSMAN), boss->GetTransform().Position());
    ExecutionPrefab* root = staged ? staged->GetComponent<ExecutionPrefab>() : nullptr;
    ExecutionPlayer* executioner = staged ? staged->GetComponentInChildren<ExecutionPlayer>(true) : nullptr;
    engine::Transform* model = root ? root->ReplaceModel(static_cast<int>(boss->Type)) : nullptr;
    if (!executioner || !model) {
        if (staged) {
            engine::Log::Error("Player on '{}': finisher '{}' lacks an ExecutionPrefab, ExecutionPlayer or victim",
                               GetGameObject().Name(), staged->Name());
            engine::Destroy(staged);
        }
        // The boss still dies and counts, without its staged end.
        SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kPlayer);
        IsExecuting = false;
        if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(true);
        engine::Destroy(&boss->GetGameObject());
        co_return;
    }

    executioner->StartExecution(this, nullptr, enableSlashFXOnExecutions);
    DressExecutioner(*executioner);
    engine::Ref<engine::Transform> modelRef = model;
    SetAnimatorSpeed(model, _speedMultiplier);
    // The double's blood sound is left to sword kills; a model without an ExecutionEnemy is still
    // played.
    if (ExecutionEnemy* bossDouble = model->GetComponent<ExecutionEnemy>()) bossDouble->playBloodSFX = !IsUsingPistols;

    engine::Ref<ExecutionPlayer> executionerRef = executioner;
    co_await engine::NextFrame();
    if (CameraController* camera = Camera())
        if (executionerRef && modelRef) camera->StartExecutionCamera(executionerRef->FramingPoint(), modelRef.Get());
    if (Boss* b = target.Get()) engine::Destroy(&b->GetGameObject());
}

// Blends from the starting heading to the hero's direction, both taken once, so a hero who moves
// meanwhile is not followed. The rate is whole turns per second, not degrees: at 2 the turn takes
// about half a second whatever the angle.
engine::Routine Player::TurnToHero(engine::Ref<engine::Transform> victim, float rate) {
    if (!victim) co_return;
    Vector3 start = victim->Forward();
    Vector3 toHero = GetTransform().Position() - victim->Position();
    // Flattened so that a height difference does not tilt the victim.
    toHero.y = 0.0f;
    // Also true for a hero standing on the victim: a zero direction has no angle and is not turned to.
    if (!(Vector3::Angle(start, toHero) > kFacingTolerance)) co_return;
    // A rate of 0 or less would keep t below 1 for ever and the finisher would never come. The
    // negated comparison catches NaN as well.
    if (!(rate > 0.0f)) {
        engine::Log::Error("Player on '{}': the victim '{}' turns at {} per second, not above 0; it faces the hero at once",
                           GetGameObject().Name(), victim->GetGameObject().Name(), rate);
        victim->SetForward(toHero);
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime * rate;
        // Looked up on every step because the victim may vanish between frames; the caller makes
        // its own check afterwards.
        engine::Transform* v = victim.Get();
        if (!v) co_return;
        v->SetForward(Vector3::Slerp(start, toHero, t));
        co_await engine::NextFrame();
    }
}

// Measures the floor under the hero, not under the victim. With the hero at y 3 and a floor at
// 2.5, the ray starts at 4 and the result is 2.5. Without physics, or with no hit in lineCheckLM
// within the probe's depth, the result is 0.
float Player::GroundHeight() const {
    engine::RaycastHit hit;
    Vector3 from = GetTransform().Position() + Vector3::up * kGroundProbeLift;
    if (engine::Physics* physics = engine::Physics::TryGet())
        if (physics->Raycast(from, Vector3::down, hit, kGroundProbeDepth, lineCheckLM)) return hit.point.y;
    return 0.0f;
}

// Pistols override the victim's look. An empty reference is a valid answer, which CreateFinisher
// logs and turns into null.
engine::TemplateRef Player::FinisherFor(EnemySkin victimLook) const {
    if (IsUsingPistols) return pistolExecutionPrefab;
    if (ExecutionUnlockManager* unlocks = ExecutionUnlockManager::instance.Get())
        return unlocks->GetExecutionPrefab(victimLook);
    return {};
}

engine::GameObject* Player::CreateFinisher(const engine::TemplateRef& finisher, const Vector3& at) {
    if (!finisher) {
        engine::Log::Error("Player on '{}': no finisher template to play ({})", GetGameObject().Name(),
                           IsUsingPistols ? "field 'pistolExecutionPrefab' is empty"
                                          : "the execution unlocks gave none");
        return nullptr;
    }
    // From the hero's side toward the victim; a hero standing on the victim keeps its own heading.
    Vector3 away = at - GetTransform().Position();
    // Only the heading counts: a hero at (1, 0, 1) and a victim at (1, 2, 4) give (0, 0, 3), so
    // the finisher faces +z without tilting.
    away.y = 0.0f;
    if (away.SqrMagnitude() <= kMinStickSqr) away = {GetTransform().Forward().x, 0.0f, GetTransform().Forward().z};
    // The second test is for a hero facing straight up or down, whose flattened heading is zero as
    // well and gives LookRotation no direction.
    engine::Quaternion facing =
        away.SqrMagnitude() > kMinStickSqr ? engine::Quaternion::LookRotation(away) : engine::Quaternion::identity;
    return engine::Instantiate(finisher, {at.x, GroundHeight(), at.z}, facing);
}

// Gives the double the mesh the hero wears now but the material kept in _originalMat, not the one
// currently on the renderer.
void Player::DressExecutioner(ExecutionPlayer& executioner) {
    engine::SkinnedMeshRenderer* mr = _mr.Get();
    executioner.ChangeSkin(mr ? mr->SharedMesh() : nullptr, _originalMat);
    executioner.ChangeSword(_swordName);
    SetAnimatorSpeed(&executioner, _speedMultiplier);
}
