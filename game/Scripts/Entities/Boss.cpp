#include "game/Scripts/Entities/Boss.h"

#include "engine/core/World.h"
#include "game/Scripts/Managers/GameManager.h"

void Boss::Die(const engine::Vector3&) {
    if (_dead) return;
    _dead = true;
    if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(true);
    engine::Destroy(&GetGameObject());
}
