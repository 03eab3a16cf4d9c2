#pragma once
// Creates one copy of a template when its object is created, at the template's own position and
// rotation and at the top of the scene (not under this object).

#include "engine/core/Behaviour.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class SpawnOnAwake : public engine::Behaviour {
  public:
    engine::TemplateRef toSpawn;

    static void Describe(engine::Fields<SpawnOnAwake>& f);

    void Awake() override;
};
