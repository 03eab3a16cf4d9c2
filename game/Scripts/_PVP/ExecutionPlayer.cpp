/*
 * Plays out the finishing move as one timed routine: frame both puppets, wait, release the camera,
 * bring the human fighter back, report the win and destroy the puppet. The wait is worked out from
 * the animator's state at the start, not from an event at the clip's end. The zoom and sound
 * methods stand apart from the routine and are called by name from the clip.
 */
#include "game/Scripts/_PVP/ExecutionPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/Scripts/_PVP/ExecutionEnemy.h"
#include "game/Scripts/_PVP/GameManager.h"
#include "game/Scripts/_PVP/Lenscourt.h"
#include "game/Scripts/_PVP/Player.h"
#include "game/Scripts/_PVP/SFXManager.h"

namespace Duel {

void ExecutionPlayer::Describe(engine::Fields<ExecutionPlayer>& f) {
    f.Field("CameraTarget", &ExecutionPlayer::CameraTarget);
    f.Field("Delay", &ExecutionPlayer::Delay, 0.0f);
    f.Method("ZoomIn", &ExecutionPlayer::ZoomIn);
    f.Method("ZoomOut", &ExecutionPlayer::ZoomOut);
    f.Method("PlaySlashFX", &ExecutionPlayer::PlaySlashFX);
    f.Method("PlayKick", &ExecutionPlayer::PlayKick);
}

// The routine takes a Ref and not the bare pointer, so it can check after the wait whether the
// fighter still exists.
void ExecutionPlayer::StartExecutionSequence(Player* player) { StartRoutine(ExecutionSequence(player)); }

void ExecutionPlayer::StartExecution(Player* player, Enemy*) { StartExecutionSequence(player); }

engine::Routine ExecutionPlayer::ExecutionSequence(engine::Ref<Player> player) {
    ExecutionEnemy* victim = nullptr;
    // The victim is looked for under the shared parent, so both puppets must belong to the same
    // template. Without a parent the sequence runs with no victim.
    if (engine::Transform* parent = GetTransform().Parent())
        victim = parent->GetGameObject().GetComponentInChildren<ExecutionEnemy>();
    // Copied out before the wait, so the later removal need not touch the victim pointer, which
    // may be stale by then.
    engine::Ref<engine::GameObject> victimTarget = victim ? victim->CameraTarget : engine::Ref<engine::GameObject>{};
    Lenscourt* camera = Lenscourt::instance.Get();
    if (camera) {
        camera->AddTarget(CameraTarget.Get());
        camera->AddTarget(victimTarget.Get());
        camera->ToggleExecution(true);
    }

    float wait = Delay;
    if (engine::Animator* anim = GetComponent<engine::Animator>()) {
        engine::AnimatorStateInfo state = anim->GetCurrentStateInfo(0);
        // A 3-second clip at state speed 1.5 and animator speed 1 adds 2 seconds. A stopped or
        // reversed clip adds nothing, which also avoids dividing by zero.
        if (state.speed * anim->speed > 0.0f) wait += state.length / (state.speed * anim->speed);
    }
    co_await engine::Seconds(wait);

    // Fetched again because the camera may have gone during the wait.
    if ((camera = Lenscourt::instance.Get())) {
        camera->RemoveTarget(CameraTarget.Get());
        camera->RemoveTarget(victimTarget.Get());
        camera->ToggleExecution(false);
    }
    if (Player* human = player.Get()) {
        // Moved while still inactive, so the fighter does not show for a moment at its old place.
        human->GetTransform().SetPosition(GetTransform().Position());
        human->GetGameObject().SetActive(true);
    }
    if (GameManager* game = GameManager::instance.Get()) game->LevelCompleted();
    // Comes last because the routine runs on the very object it destroys.
    engine::Destroy(&GetGameObject());
}

void ExecutionPlayer::ZoomIn() {
    if (Lenscourt* camera = Lenscourt::instance.Get()) camera->ToggleZoom(true);
}

void ExecutionPlayer::ZoomOut() {
    if (Lenscourt* camera = Lenscourt::instance.Get()) camera->ToggleZoom(false);
}

void ExecutionPlayer::PlaySlashFX() {
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySlashSFX();
}

void ExecutionPlayer::PlayKick() {
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayKickSFX();
}

}  // namespace Duel
