#include "game/Scripts/Entities/Player.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/foundation/States/StateManager.h"

void Player::Update() {
    _moving = false;
    if (Vantora::StateManager::currentState != Vantora::State::Game || IsDead || IsBusy || _finished) return;
    engine::Vector2 stick = Joystick::Value;
    if (stick.x == 0.0f && stick.y == 0.0f) return;
    // Up the screen is forward along the level.
    engine::Vector3 step{stick.x, 0.0f, stick.y};
    GetTransform().Translate(step * (moveSpeed * engine::Time::deltaTime), engine::Space::World);
    _moving = true;
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (Vantora::StateManager::currentState != Vantora::State::Game || IsDead || _finished) return;
    engine::GameObject& target = other.GetGameObject();
    engine::Vector3 blow = target.GetTransform().Position() - GetTransform().Position();
    blow.y = 0.0f;
    bool struck = false;
    if (Enemy* enemy = target.GetComponent<Enemy>(); enemy && !enemy->IsDead()) {
        enemy->Ragdoll(blow);
        struck = true;
    }
    if (Boss* boss = target.GetComponent<Boss>(); boss && !boss->IsDead()) {
        boss->Die(blow);
        struck = true;
    }
    if (struck) {
        if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
        if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
    }
    if (Hostage* hostage = target.GetComponent<Hostage>()) hostage->Collect();
}

void Player::ToggleShootout(bool enabled) {
    IsBusy = enabled;
}

void Player::EndLevel(const engine::Vector3&) {
    _finished = true;
    if (GameManager* game = GameManager::instance.Get()) game->LevelComplete();
}

void Player::Die() {
    if (IsDead) return;
    IsDead = true;
    if (GameManager* game = GameManager::instance.Get()) game->LevelFailed(false);
}

void Player::Revive() {
    IsDead = false;
}
