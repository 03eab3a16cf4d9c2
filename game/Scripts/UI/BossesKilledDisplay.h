#pragma once
// Names the next boss to beat on its own text label ("TARGET 3" after two bosses).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class BossesKilledDisplay : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<BossesKilledDisplay>&);

    void Awake() override;
};
