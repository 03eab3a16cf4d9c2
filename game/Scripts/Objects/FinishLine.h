#pragma once
// The level's end. Hidden (its collider off) until the level flow shows it; then the hero's body touching
// it completes the level. Child 0 is its look, shown until the hero has arrived (its level sign goes with
// it, so no sign is left floating where the gate was); child 1 is a tutorial
// hint, shown only in the first two tutorial levels until the first press. It keeps no arrival flag: a
// fresh touch repeats the arrival (the level flow completes a level only once).

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Collider;
}  // namespace engine

class FinishLine : public engine::Behaviour {
  public:
    static constexpr int kHintUntilTutorialLevel = 2;

    // Played once the hero has arrived.
    engine::Ref<engine::TimelinePlayer> elevatorTimeline;
    // Handed to the hero's level end; the finish line's own position when empty.
    engine::Ref<engine::Transform> elevatorPosition;
    // The next level's sign, hidden with the look.
    engine::Ref<engine::GameObject> levelSign;

    static void Describe(engine::Fields<FinishLine>& f);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Init();
    bool IsShown() const { return _shown; }

  private:
    engine::Routine HideAfterArrival();
    void ShowChild(int index, bool show);

    bool _shown = false;
};
