#pragma once
// A button that pays through a rewarded ad can be pressed only while one is ready: greyed otherwise,
// with a load asked for at once, so a press is never swallowed by a missing ad. It greys through a
// canvas group of its own, leaving the button's own switch to its screen (a bought row stays off).
// With adShownBy set the rule holds only while that object shows: a row that buys with coins when it
// can needs no ad then.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class CanvasGroup;
}  // namespace engine

class RewardedAdButton : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> adShownBy;

    static void Describe(engine::Fields<RewardedAdButton>& f);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // True while a press would need an ad and none is ready.
    bool Waiting() const { return _waiting; }

  private:
    void Refresh();

    engine::Ref<engine::CanvasGroup> _group;
    bool _needsAd = false;
    bool _waiting = false;
};
