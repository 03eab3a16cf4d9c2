/*
 * Hands targets to the chasers of a level and creates more of them in timed groups. Start collects
 * the civilians, fixes the quota from the stored played flag and directs the child chasers. Update
 * then counts a timer down and calls SpawnGroup until the spawn count reaches the quota. Both
 * routes go through SendAfterCivilian, which draws among the civilians still living at that
 * moment.
 */
#include "game/Scripts/Entities/EnemySpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Player.h"
#include "game/foundation/States/StateManager.h"

void EnemySpawner::Describe(engine::Fields<EnemySpawner>& f) {
    f.Field("TotalEnemies", &EnemySpawner::TotalEnemies, 0);
    f.Field("TotalEnemyIncrease", &EnemySpawner::TotalEnemyIncrease, 0);
    f.Field("enemiesToSpawn", &EnemySpawner::enemiesToSpawn, 1);
    f.Field("spawnDelay", &EnemySpawner::spawnDelay, 3.0f);
    f.Field("enemyPrefab", &EnemySpawner::enemyPrefab);
    f.Field("spawnpoints", &EnemySpawner::spawnpoints);
}

// The object's name is the key, so spawners sharing a name share the record, and renaming the
// object loses it. A missing entry reads as 0, not played.
bool EnemySpawner::LevelAlreadyPlayed() const {
    return engine::Prefs::GetInt(GetGameObject().Name(), 0) == 1;
}

void EnemySpawner::SetLevelAlreadyPlayed(bool played) { engine::Prefs::SetInt(GetGameObject().Name(), played ? 1 : 0); }

// The hand-out runs at the spawner's start; a chaser keeps a civilian given before its own start.
void EnemySpawner::Start() {
    _civilians.clear();
    for (Civilian* c : engine::FindObjectsOfType<Civilian>()) _civilians.emplace_back(c);
    if (_civilians.empty())
        engine::Log::Error("EnemySpawner on '{}': the level has no Civilian; its chasers go for the hero",
                           GetGameObject().Name());
    // With 10 and an increase of 5 the quota is 10 at first and 15 once played. The child chasers
    // below do not count towards it, as only SpawnGroup raises _spawnCount.
    _enemyCount = TotalEnemies + (LevelAlreadyPlayed() ? TotalEnemyIncrease : 0);
    for (ChasingEnemy* chaser : GetGameObject().GetComponentsInChildren<ChasingEnemy>(true))
        SendAfterCivilian(*chaser, true);
}

Civilian* EnemySpawner::DrawCivilian() const {
    std::vector<Civilian*> living;
    for (const auto& ref : _civilians)
        if (Civilian* c = ref.Get(); c && !c->IsDead) living.push_back(c);
    // Must come before the draw, which needs at least one index to choose from; three living
    // civilians give 0, 1 or 2.
    if (living.empty()) return nullptr;
    return living[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(living.size())))];
}

// A starting chaser is left as it is when no civilian lives, since its own start aims it at the
// hero.
void EnemySpawner::SendAfterCivilian(ChasingEnemy& chaser, bool startingEnemy) {
    if (Civilian* civilian = DrawCivilian()) {
        chaser.ChangeTarget(&civilian->GetTransform(), startingEnemy);
        return;
    }
    // No civilian left to hunt: the hero it is, and a spawned chaser sets off at once.
    if (startingEnemy) return;
    if (Player* hero = engine::FindObjectOfType<Player>()) {
        chaser.Walking = true;
        chaser.ChangeTarget(&hero->GetTransform(), false);
    }
}

void EnemySpawner::Update() {
    // The timer stands still outside state Game. It begins at 0, so the first group comes on the
    // first update in that state, without a delay.
    if (Vantora::StateManager::currentState != Vantora::State::Game || _spawnCount >= _enemyCount) return;
    _timer -= engine::Time::deltaTime;
    if (_timer <= 0.0f) SpawnGroup();
}

void EnemySpawner::SpawnGroup() {
    // Set before the checks, so a turn lost to an empty spawn point uses up no quota and is tried
    // again after a full delay.
    _timer = spawnDelay;
    if (spawnpoints.empty() || !enemyPrefab) {
        engine::Log::Error("EnemySpawner on '{}': fields 'spawnpoints' and 'enemyPrefab' must be set to spawn waves",
                           GetGameObject().Name());
        _enemyCount = _spawnCount;  // nothing can come: the quota ends here, reported once
        return;
    }
    engine::Transform* point = spawnpoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnpoints.size())))].Get();
    if (!point) return;
    // The second condition cuts the last group short: groups of 4 with a quota of 10 come as 4, 4
    // and 2.
    for (int i = 0; i < enemiesToSpawn && _spawnCount < _enemyCount; ++i) {
        // Counted before the copy is checked, so failed copies use up quota too and a bad template
        // cannot log errors for ever.
        ++_spawnCount;
        engine::GameObject* copy = engine::Instantiate(enemyPrefab, point->Position(), point->Rotation());
        ChasingEnemy* chaser = copy ? copy->GetComponent<ChasingEnemy>() : nullptr;
        if (!chaser) {
            engine::Log::Error("EnemySpawner on '{}': field 'enemyPrefab' carries no ChasingEnemy", GetGameObject().Name());
            continue;
        }
        SendAfterCivilian(*chaser, false);
    }
}
