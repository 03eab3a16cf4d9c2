#pragma once
// Creates the shoot-out's enemies one after another at its own position, each running the route along the
// spawner's children: the next only once the last one is gone, so at most one of its enemies lives. The
// level flow counts EnemiesToSpawn toward the kills needed and starts HandleSpawning with the section.

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class ShootoutEnemySpawner : public engine::Behaviour {
  public:
    engine::TemplateRef enemyPrefab;
    int EnemiesToSpawn = 0;

    static void Describe(engine::Fields<ShootoutEnemySpawner>& f);

    void StartSpawning() { StartRoutine(HandleSpawning()); }
    engine::Routine HandleSpawning();
    int Spawned() const { return _spawned; }

  private:
    int _spawned = 0;
};
