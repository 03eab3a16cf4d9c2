/*
 * Spreads a kill over several hits: Attacked takes one point, plays a flinch while points remain
 * and otherwise calls the hero's Execute. Start has to run first, since it fills the hit points
 * and, through Enemy::Start, the hero reference.
 */
#include "game/Scripts/Entities/AdvancedEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/math/Quaternion.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"

void AdvancedEnemy::Describe(engine::Fields<AdvancedEnemy>& f) {
    f.Include<Enemy>();
    f.Field("maxHP", &AdvancedEnemy::maxHP, 1);
    f.Field("IsBusy", &AdvancedEnemy::IsBusy, false);
}

void AdvancedEnemy::Start() {
    Enemy::Start();
    _hp = maxHP;
}

void AdvancedEnemy::Attacked() {
    _hp -= 1;
    if (_hp > 0) {
        if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
        if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
        // The parity of the points left alternates the clips: from 4 points, the hits leave 3, 2
        // and 1 and play Hit 1, Hit 2, Hit 1.
        if (engine::Animator* anim = GetComponentInChildren<engine::Animator>())
            anim->Play(_hp % 2 == 1 ? "Hit 1" : "Hit 2", 0, 0.0f);
        return;
    }
    if (Player* hero = _player.Get()) {
        hero->Execute(this);
        hero->IsBusy = false;
    }
}

void AdvancedEnemy::SetAttacked(bool attacked) {
    _beingAttacked = attacked;
    if (Player* hero = _player.Get()) {
        engine::Vector3 toHero = hero->GetTransform().Position() - GetTransform().Position();
        // A hero at almost the same point gives no direction to look along, so the old rotation
        // stays.
        if (toHero.SqrMagnitude() > 1e-10f) GetTransform().SetRotation(engine::Quaternion::LookRotation(toHero));
    }
}
