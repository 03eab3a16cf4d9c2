#pragma once
// Builds the navigation mesh of the surface on its object once, before the first frame, so the level's
// walkers plan over the floor as it was laid out.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class NavMeshBuilder : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<NavMeshBuilder>&);

    void Start() override;
};
