#pragma once
// The duel's level line: "LEVEL " and the regular-level counter itself (not the displayed level).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class LevelDisplay : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<LevelDisplay>&) {}
    void Awake() override;
};

}  // namespace Duel
