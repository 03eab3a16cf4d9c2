#pragma once
// The fail screen's countdown: each time the screen shows, it counts the revive offer down in whole
// seconds, then shrinks the offer away and, a little later, shows the retry button. The revive button
// waits for a rewarded ad through its own RewardedAdButton, as every button that pays through one.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class ScaleTransition;
class Text;
}  // namespace engine

class ReviveManager : public engine::Behaviour {
  public:
    float reviveTimer = 0.0f;       // seconds of countdown
    float retryButtonDelay = 0.0f;  // seconds from the offer's exit to the retry button
    engine::Ref<engine::Text> reviveTimerDisplay;
    std::vector<engine::Ref<engine::ScaleTransition>> reviveTransitions;
    engine::Ref<engine::GameObject> retryButton;

    static void Describe(engine::Fields<ReviveManager>& f);

    void OnEnable() override;

    bool CountdownRunning() const { return _running; }

  private:
    engine::Routine Countdown();

    bool _running = false;
};
