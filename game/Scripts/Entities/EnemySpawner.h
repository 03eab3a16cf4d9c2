#pragma once
// The wave spawner of a Defend level, as far as the level flow counts it: the wave quota, raised when the
// level was played before (an int 1 stored under the spawner's own object name). The waves themselves
// arrive with the defend levels.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class EnemySpawner : public engine::Behaviour {
  public:
    int TotalEnemies = 0;
    int TotalEnemyIncrease = 0;

    static void Describe(engine::Fields<EnemySpawner>& f);

    bool LevelAlreadyPlayed() const;
};
