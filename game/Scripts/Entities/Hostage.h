#pragma once
// A hostage of a Rescue level; the hero collects it once, and the level's rescue count ends the level.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class Hostage : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<Hostage>&);

    void Collect();
    bool IsCollected() const { return _collected; }

  private:
    bool _collected = false;
};
