#pragma once
// The wave spawner of a Defend level, as far as the level flow counts it: the wave quota, raised when the
// level was played before (an int 1 stored under the spawner's own object name). The waves themselves
// arrive with the defend levels.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class EnemySpawner : public engine::Behaviour {
  public:
    int TotalEnemies = 0;
    int TotalEnemyIncrease = 0;

    static void Describe(engine::Fields<EnemySpawner>& f) {
        f.Field("TotalEnemies", &EnemySpawner::TotalEnemies, 0);
        f.Field("TotalEnemyIncrease", &EnemySpawner::TotalEnemyIncrease, 0);
    }

    bool LevelAlreadyPlayed() const;
};
