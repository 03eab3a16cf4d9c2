#pragma once
// The trigger that starts a shoot-out: when the hero's body walks in, the first-person gunner is made one
// unit above it, turned to startingRotation, handed to the level flow, and the trigger goes away.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class ShootOutScript : public engine::Behaviour {
  public:
    engine::TemplateRef FPSPlayerPrefab;
    engine::Vector2 startingRotation;  // x yaw, y pitch, degrees
    bool teachesShootout = false;      // shows the counter's hand hint, as a tutorial level does

    static void Describe(engine::Fields<ShootOutScript>& f);

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool _started = false;  // the object lingers until the frame ends
};
