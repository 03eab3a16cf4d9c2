#pragma once
// Fills its own image from empty to full over `duration`, rests `delay`, and starts again, for ever.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}  // namespace engine

class TweenFillAmount : public engine::Behaviour {
  public:
    float delay = 0.5f;
    float duration = 1.0f;

    static void Describe(engine::Fields<TweenFillAmount>& f);

    void Awake() override;

  private:
    engine::Routine Loop();

    engine::Ref<engine::UiImage> _img;
};
