/*
 * Plays a staged passage between two parts of a level. OnTriggerEnter starts Run on the first
 * touch by the hero, and Run does the rest across several frames: it places and locks the hero,
 * plays the timeline, releases the enemies, closes the way back and unlocks the hero. The hero may
 * vanish during a wait, so Run holds it by Ref and fetches it again after waiting.
 */
#include "game/Scripts/Objects/LevelTransition.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"

void LevelTransition::Describe(engine::Fields<LevelTransition>& f) {
    f.Field("checkpointFX", &LevelTransition::checkpointFX);
    f.Field("playerBlock", &LevelTransition::playerBlock);
    f.Field("timeline", &LevelTransition::timeline);
    f.Field("backOffset", &LevelTransition::backOffset, 0.4f);
    f.Field("applyAnimationMotion", &LevelTransition::applyAnimationMotion, false);
}

namespace {
void SetRootMotion(Player& player, bool on) {
    if (engine::Animator* anim = player.GetComponent<engine::Animator>()) anim->applyRootMotion = on;
}
}  // namespace

void LevelTransition::OnTriggerEnter(engine::Collider& other) {
    if (_triggered) return;
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    StartRoutine(Run(player));
}

engine::Routine LevelTransition::Run(engine::Ref<Player> hero) {
    // Never cleared, so the passage runs once, whereas _running marks only the time it is under
    // way.
    _triggered = true;
    _running = true;
    if (engine::GameObject* fx = checkpointFX.Get()) fx->SetActive(false);

    engine::Transform& self = GetTransform();
    // With the trigger at z = 10 facing +z and an offset of 0.4, the hero stands at z = 9.6. Its
    // own height is kept, so the trigger's height does not lift or sink it.
    engine::Vector3 spot = self.Position() - self.Forward() * backOffset;
    engine::Transform& heroTransform = hero->GetTransform();
    spot.y = heroTransform.Position().y;
    heroTransform.SetPositionAndRotation(spot, engine::Quaternion::identity);
    if (applyAnimationMotion) SetRootMotion(*hero, true);

    co_await engine::NextFrame();
    Player* player = hero.Get();
    if (!player) co_return;
    // Set a second time so that a turn made during the frame just waited does not last into the
    // timeline.
    player->GetTransform().SetRotation(engine::Quaternion::identity);
    player->ToggleLock(true);
    float duration = 0.0f;
    if (engine::TimelinePlayer* staged = timeline.Get()) {
        staged->Play();
        duration = staged->Duration();
    } else {
        // Without a timeline the duration stays 0, and the steps below still run, so the hero is
        // not left locked.
        engine::Log::Error("LevelTransition on '{}': field 'timeline' is not set", GetGameObject().Name());
    }
    co_await engine::Seconds(duration);
    co_await engine::NextFrame();

    // This and the barrier come before the hero is checked, so they happen even if the hero is
    // gone by now.
    if (GameManager* game = GameManager::instance.Get()) game->ActivateChaseEnemies();
    if (engine::GameObject* block = playerBlock.Get()) block->SetActive(true);
    player = hero.Get();
    if (!player) co_return;
    if (applyAnimationMotion) {
        // Read while the animation's pose still holds, before root motion is switched off and a
        // physics step passes. Hips at (2, 1, 30) give a landing at (2, 0, 30).
        engine::Transform* hips = player->RootBone.Get();
        engine::Vector3 landing = hips ? hips->Position() - engine::Vector3::up * kHipsAboveFeet
                                       : player->GetTransform().Position();
        SetRootMotion(*player, false);
        co_await engine::NextFixedStep();
        player = hero.Get();
        if (!player) co_return;
        player->GetTransform().SetPosition(landing);
    }
    player->ToggleLock(false);
    _running = false;
}
