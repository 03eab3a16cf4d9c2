#pragma once
// The cash counter: shows the balance and follows every change of it, pulsing when coins arrive.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Text;
class ScaleTween;
}

class CashDisplay : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<CashDisplay>&);

    void Awake() override;
    // The balance's handler is removed here, so a reloaded scene leaves none behind.
    void OnDestroy() override;

    void UpdateCash(int amount);

    // Played from its start each time the balance grows (a scale pulse on the counter); none: no pulse.
    engine::Ref<engine::ScaleTween> pulse;

  private:
    engine::Ref<engine::Text> _display;
    int _shown = 0;
};
