#pragma once
// The wave spawner of a Defend level. Its child chasers are each sent after a random civilian when it starts
// (after their own start, which aims them at the hero); in state Game it then creates groups of
// `enemiesToSpawn` chasers at a random spawn point every `spawnDelay` seconds until the quota is reached.
// The quota grows by TotalEnemyIncrease when the level was played before (an int 1 stored under the
// spawner's own object name). A civilian drawn who has died is drawn again among the living; with none
// left the chaser goes for the hero.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class Civilian;
class ChasingEnemy;

class EnemySpawner : public engine::Behaviour {
  public:
    int TotalEnemies = 0;
    int TotalEnemyIncrease = 0;
    int enemiesToSpawn = 1;
    float spawnDelay = 3.0f;
    engine::TemplateRef enemyPrefab;  // carries a ChasingEnemy
    std::vector<engine::Ref<engine::Transform>> spawnpoints;

    static void Describe(engine::Fields<EnemySpawner>& f);

    void Start() override;
    void Update() override;

    bool LevelAlreadyPlayed() const;
    void SetLevelAlreadyPlayed(bool played);

    int EnemyCount() const { return _enemyCount; }
    int SpawnCount() const { return _spawnCount; }
    // A random living civilian of those present at the start; null when none lives.
    Civilian* DrawCivilian() const;

  private:
    void SpawnGroup();
    // The chaser after a living civilian, or after the hero (walking) once none is left.
    void SendAfterCivilian(ChasingEnemy& chaser, bool startingEnemy);

    float _timer = 0.0f;
    int _spawnCount = 0;
    int _enemyCount = 0;
    std::vector<engine::Ref<Civilian>> _civilians;
};
