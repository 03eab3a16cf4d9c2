#pragma once
// Creates the shoot-out's enemies one after another at its own position: the next only once the last one
// is gone. The level flow counts EnemiesToSpawn toward the kills needed. Routes arrive with the shoot-out.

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
