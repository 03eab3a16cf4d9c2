#pragma once
// Launches the hero along the pad's own forward and up axes on any touch, then rests for half a second
// of game time so that the body and the attraction sphere arriving together launch once.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class JumpPad : public engine::Behaviour {
  public:
    static constexpr float kRearmSeconds = 0.5f;

    float upwardForce = 0.0f;
    float forwardForce = 0.0f;

    static void Describe(engine::Fields<JumpPad>& f);

    void OnTriggerEnter(engine::Collider& other) override;

    bool IsArmed() const { return _active; }
    engine::Vector3 Launch() const;

  private:
    engine::Routine Rearm();

    bool _active = true;
};
