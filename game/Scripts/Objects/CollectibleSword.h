#pragma once
// The level's sword pickup: it shows the shop's next sword on its pivot and, when the hero's body
// touches it, marks the sword collected (the win then offers it) and goes. A level started while a
// collected sword is still unclaimed removes its pickup at once.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class SwordShopManager;

class CollectibleSword : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> pivot;  // parent of the shown model
    float swordScale = 1.0f;               // applied to the model's own scale

    static void Describe(engine::Fields<CollectibleSword>& f);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::GameObject* Model() const { return _model.Get(); }

  private:
    engine::Ref<SwordShopManager> _swordShop;
    engine::Ref<engine::GameObject> _model;
};
