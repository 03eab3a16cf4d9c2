#pragma once
// Names the next boss to beat on its own text label ("TARGET 3" after two bosses).

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class BossesKilledDisplay : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<BossesKilledDisplay>&) {}

    void Awake() override;
};
