#pragma once
// Creates the level's boss: the template of bossToSpawn at the spawner's pose, shows that kind on the
// level's boss display, and in a tutorial level hangs the marker over the boss one frame later.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/BossType.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class Boss;

class BossSpawner : public engine::Behaviour {
  public:
    std::vector<engine::TemplateRef> bossPrefabs;  // indexed by BossType; each carries a Boss
    BossType bossToSpawn = BossType::ASTRONAUT;
    engine::TemplateRef bossMarker;  // shown in tutorial levels only

    static void Describe(engine::Fields<BossSpawner>& f);

    void Start() override;

    Boss* Spawned() const { return _boss.Get(); }

  private:
    engine::Routine PlaceMarker();

    engine::Ref<Boss> _boss;
};
