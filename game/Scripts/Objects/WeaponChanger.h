#pragma once
// Swaps the hero between sword and pistols when its body passes. The two display models show what the
// hero just put down, i.e. what the next changer would give back.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class WeaponChanger : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> pistols;
    engine::Ref<engine::GameObject> sword;

    static void Describe(engine::Fields<WeaponChanger>& f);

    void OnTriggerEnter(engine::Collider& other) override;
};
