#pragma once
// A wall (solid collider on its object) that catches enemy ragdolls: the first bone of one that touches
// it pins that ragdoll and hangs the electric effect on its bones. The hero's ragdoll is ignored.

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class ElectricWall : public engine::Behaviour {
  public:
    engine::TemplateRef electricFX;

    static void Describe(engine::Fields<ElectricWall>& f);

    void OnCollisionEnter(const engine::Collision& collision) override;
};
