#pragma once
// The cash counter: shows the balance and follows every change of it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Text;
}

class CashDisplay : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<CashDisplay>&);

    void Awake() override;
    // The balance's handler is removed here, so a reloaded scene leaves none behind.
    void OnDestroy() override;

    void UpdateCash(int amount);

  private:
    engine::Ref<engine::Text> _display;
};
