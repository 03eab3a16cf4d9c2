#pragma once
// The last platform: any touch of the hero turns it toward the final enemy (flat) and holds it there.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class FinalPlatform : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> finalEnemy;

    static void Describe(engine::Fields<FinalPlatform>& f);

    void OnTriggerEnter(engine::Collider& other) override;
};
