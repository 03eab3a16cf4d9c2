#pragma once
// The power minigame's bar, on the screen shown while a strong attack holds game time still: the bar
// swings between empty and full in real time until the player taps, and where it stands sets the
// thrown enemy's launch strength.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Slider;
}

class MinigameManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> powerBar;  // range 0 to 1
    float fillSpeed = 1.0f;                // bar units per real second

    static void Describe(engine::Fields<MinigameManager>& f);

    void OnEnable() override;
    void Update() override;
    // The tap: game time runs again and the bar's value becomes the launch strength.
    void EndMinigame();

    bool MovingBackwards() const { return _movingBackwards; }

  private:
    bool _movingBackwards = false;  // kept across showings: a leftover backward swing flips at once
};
