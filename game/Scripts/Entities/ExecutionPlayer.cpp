/*
 * Plays the hero's side of a finisher and closes it. StartExecution stores who takes part and
 * starts EndSequence, a routine that waits for the clip and then moves the hero, removes the
 * victim, reports the kill and destroys this object, with frame breaks between some steps.
 * Meanwhile the clip's events call the slash, zoom and muzzle flash methods. The hero and victim
 * are held as references and fetched again after each wait, since either may vanish in between.
 */
#include "game/Scripts/Entities/ExecutionPlayer.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/WeaponType.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"

void ExecutionPlayer::Describe(engine::Fields<ExecutionPlayer>& f) {
    f.Field("slashFX", &ExecutionPlayer::slashFX);
    f.Field("muzzleFlashL", &ExecutionPlayer::muzzleFlashL);
    f.Field("muzzleFlashR", &ExecutionPlayer::muzzleFlashR);
    f.Field("sword", &ExecutionPlayer::sword);
    f.Field("Delay", &ExecutionPlayer::Delay);
    f.Method("PlaySlashFX", &ExecutionPlayer::PlaySlashFX);
    f.Method("ZoomIn", &ExecutionPlayer::ZoomIn);
    f.Method("ZoomOut", &ExecutionPlayer::ZoomOut);
    f.Method("PlayMuzzleFlashL", &ExecutionPlayer::PlayMuzzleFlashL);
    f.Method("PlayMuzzleFlashR", &ExecutionPlayer::PlayMuzzleFlashR);
}

void ExecutionPlayer::StartExecution(Player* player, Enemy* enemy, bool enableSlashFX) {
    _player = player;
    _enemy = enemy;
    // Kept apart from _enemy because that reference can become empty during the wait. Without the
    // flag, an enemy destroyed early would be reported as a boss kill.
    _withEnemy = enemy != nullptr;
    _enableSlashFX = enableSlashFX;
    // Only the parent object of the effect is switched on here; the effect itself plays later,
    // from PlaySlashFX.
    if (enableSlashFX)
        if (engine::ParticleSystem* fx = slashFX.Get())
            if (engine::Transform* parent = fx->GetTransform().Parent()) parent->GetGameObject().SetActive(true);
    StartRoutine(EndSequence());
}

engine::Routine ExecutionPlayer::EndSequence() {
    // Gives the caller the rest of this frame to set the animator's speed, which the wait below
    // depends on.
    co_await engine::NextFrame();
    // Read now: the finisher sets the animators' speed after starting this.
    float wait = Delay;
    // Only the clip is scaled by speed, not Delay: a 2 second clip at speed 0.5 with a Delay of
    // 0.5 waits 4 + 0.5 = 4.5 seconds. With no animator or no current clip, the wait is Delay
    // alone.
    if (engine::Animator* anim = GetComponent<engine::Animator>())
        if (const engine::AnimationClip* clip = anim->GetCurrentClip(0)) wait += clip->length / anim->speed;
    co_await engine::Seconds(wait);

    // Read before this object is destroyed at the end, so the hero resumes where the double's
    // animation left it.
    if (Player* player = _player.Get()) player->GetTransform().SetPosition(GetTransform().Position());
    // A victim destroyed meanwhile by something else is simply not there to remove; the rest still runs.
    if (_withEnemy)
        if (Enemy* enemy = _enemy.Get()) {
            // The money is spawned while the enemy still exists, so this call has to stay ahead of
            // Destroy.
            enemy->SpawnMoney();
            engine::Destroy(&enemy->GetGameObject());
        }
    co_await engine::NextFrame();
    // Cleared one frame after the victim's removal and one frame before the kill is reported.
    if (Player* player = _player.Get()) player->IsExecuting = false;
    co_await engine::NextFrame();

    GameManager* game = GameManager::instance.Get();
    // The argument is true for a boss finisher, which was started without an enemy.
    if (game) game->EnemyKilled(!_withEnemy);
    Player* player = _player.Get();
    if (player && player->LevelType == ::LevelType::Runner) {
        if (game) game->ShowFinishLine();
        player->RotateTowardsFinishLine();
    }
    // Puts the hero and the objects below it on the player layer, whatever the level type.
    if (player) SetGameLayerRecursive(player->GetGameObject(), Vantora::GameLayers::kPlayer);
    // Comes last because the routine runs on this very object.
    engine::Destroy(&GetGameObject());
}

engine::SkinnedMeshRenderer* ExecutionPlayer::Body() {
    // The body sits on the rig's root; the swords and pistols below it are skinned too.
    if (auto* body = GetComponent<engine::SkinnedMeshRenderer>()) return body;
    return GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

engine::Transform* ExecutionPlayer::FramingPoint() const {
    engine::Transform* t = &GetTransform();
    // Steps down three levels through first children, so the order of children in the rig matters.
    // A branch that ends early gives nullptr, which callers must handle.
    for (int level = 0; level < 3; ++level) {
        if (t->ChildCount() == 0) return nullptr;
        t = t->GetChild(0);
    }
    return t;
}

// Mesh and material are independent: a null one leaves that half of the look unchanged.
void ExecutionPlayer::ChangeSkin(std::shared_ptr<const engine::SkinnedMesh> mesh, std::shared_ptr<engine::Material> mat) {
    engine::SkinnedMeshRenderer* body = Body();
    if (!body) return;
    if (mesh) body->SetSharedMesh(std::move(mesh));
    if (mat) body->SetSharedMaterial(std::move(mat));
}

void ExecutionPlayer::ChangeSword(const std::string& newSwordName) {
    // The default sword needs no switch, as it is the one expected to be showing already.
    if (newSwordName == Player::kDefaultSword) return;
    engine::Transform* holder = sword.Get();
    engine::Transform* wanted = holder ? holder->Find(newSwordName) : nullptr;
    if (!wanted) {
        engine::Log::Error("ExecutionPlayer on '{}': field 'sword' has no sword named \"{}\"; keeping \"{}\"",
                           GetGameObject().Name(), newSwordName, Player::kDefaultSword);
        return;
    }
    // Reached only once the wanted sword is found, so an unknown name never leaves the hand empty.
    if (engine::Transform* shown = holder->Find(Player::kDefaultSword)) shown->GetGameObject().SetActive(false);
    wanted->GetGameObject().SetActive(true);
}

void ExecutionPlayer::ChangeColor(const engine::Color& col) {
    if (engine::SkinnedMeshRenderer* body = Body())
        if (std::shared_ptr<engine::Material> m = body->GetMaterial()) m->SetColor(col);
}

void ExecutionPlayer::SetGameLayerRecursive(engine::GameObject& object, int layer) {
    Player::SetGameLayerRecursive(object, layer);
}

void ExecutionPlayer::PlaySlashFX() {
    if (!_enableSlashFX) return;
    if (engine::ParticleSystem* fx = slashFX.Get()) fx->Play();
}

void ExecutionPlayer::ZoomIn() {
    if (CameraController* camera = CameraController::instance.Get()) camera->ToggleZoom(true);
}

void ExecutionPlayer::ZoomOut() {
    if (CameraController* camera = CameraController::instance.Get()) camera->ToggleZoom(false);
}

void ExecutionPlayer::PlayMuzzleFlashL() { MuzzleFlash(muzzleFlashL.Get()); }
void ExecutionPlayer::PlayMuzzleFlashR() { MuzzleFlash(muzzleFlashR.Get()); }

// Camera kick and shot sound do not depend on the particle system, so a missing flash costs only
// the visual.
void ExecutionPlayer::MuzzleFlash(engine::ParticleSystem* flash) {
    if (CameraController* camera = CameraController::instance.Get()) camera->SetRecoil(kPistolRecoil);
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayShotSFX(WeaponType::PISTOL);
    if (flash) flash->Play();
}
