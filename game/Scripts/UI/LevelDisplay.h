#pragma once
// The level number on its own text label: "LEVEL 7" on the screens, or, on the elevator at a level's
// end, the bare number of the level it leads to.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class LevelDisplay : public engine::Behaviour {
  public:
    bool isElevator = false;

    static void Describe(engine::Fields<LevelDisplay>& f);

    void Start() override;
};
