#pragma once
// The marker over a boss: its graphic (child 0) is shown every frame of the run, so whatever hid it before
// the run began is undone once the game state is reached. The boss hides the whole marker itself.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class BossMarker : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<BossMarker>&);

    void Update() override;
};
