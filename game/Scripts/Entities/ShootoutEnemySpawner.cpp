/*
 * Runs one coroutine that creates an enemy, gives it the spawner's children as its route and
 * sleeps until it is gone, EnemiesToSpawn times over. A count of 0 creates nothing.
 */
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"

void ShootoutEnemySpawner::Describe(engine::Fields<ShootoutEnemySpawner>& f) {
    f.Field("enemyPrefab", &ShootoutEnemySpawner::enemyPrefab);
    f.Field("EnemiesToSpawn", &ShootoutEnemySpawner::EnemiesToSpawn, 0);
}

engine::Routine ShootoutEnemySpawner::HandleSpawning() {
    for (int i = 0; i < EnemiesToSpawn; ++i) {
        engine::GameObject* created = engine::Instantiate(enemyPrefab);
        if (!created) {
            engine::Log::Error("ShootoutEnemySpawner '{}': field 'enemyPrefab' names no template",
                               GetGameObject().Name());
            co_return;
        }
        // Placed before SetWaypoints, since the route is run from wherever the enemy stands.
        created->GetTransform().SetPosition(GetTransform().Position());
        ++_spawned;
        if (ShootoutEnemy* enemy = created->GetComponent<ShootoutEnemy>())
            enemy->SetWaypoints(&GetTransform());
        else
            engine::Log::Error("ShootoutEnemySpawner '{}': field 'enemyPrefab' carries no ShootoutEnemy",
                               GetGameObject().Name());
        engine::Ref<engine::GameObject> alive(created);
        // The reference is captured by value and becomes empty when the enemy is destroyed, which
        // lets the loop go on.
        co_await engine::Until([alive] { return !alive; });
    }
}
