#pragma once
// Shows a boss kind's display model: a new child at the spawner's origin for every call (earlier models
// stay). The level's spawner calls it for its boss; the start screen's strip for an upcoming boss.

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class BossModelSpawner : public engine::Behaviour {
  public:
    std::vector<engine::TemplateRef> bossModelPrefabs;  // indexed by BossType

    static void Describe(engine::Fields<BossModelSpawner>& f);

    void SetBossModel(int bossType);
};
