#include "game/Scripts/Entities/ShootoutEnemy.h"

#include "engine/core/World.h"
#include "game/Scripts/Managers/GameManager.h"

void ShootoutEnemy::Describe(engine::Fields<ShootoutEnemy>&) {}

void ShootoutEnemy::Die(const engine::Vector3&) {
    if (_dead) return;
    _dead = true;
    if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(false);
    engine::Destroy(&GetGameObject());
}
