#pragma once
// The hero's alert sphere: a trigger sphere on a child of the hero. Once the run has started (Init) it
// wakes every enemy whose collider stays inside it, except the gun guards, which wake only on sight.
// Only the collider's own object is looked at, so an enemy's collider sits on its Enemy object.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class AlertCollider : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<AlertCollider>&);

    // Enables the sphere collider on this object with `radius`.
    void Init(float radius);
    bool Initialized() const { return _initialized; }

    void OnTriggerStay(engine::Collider& other) override;

  private:
    bool _initialized = false;
};
