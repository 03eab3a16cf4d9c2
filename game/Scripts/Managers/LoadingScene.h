#pragma once
// The start-up scene's sequence: opens its cutout over one second, starts the ad service and waits for
// its start-up report (no time-out: the service always reports), then loads the main scene. It also
// marks the launch so the first main scene leaves its reveal to the loading overlay.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class UiRect;
}

class LoadingScene : public engine::Behaviour {
  public:
    static constexpr float kOpenTime = 1.0f;

    engine::Ref<engine::UiRect> transitionCutout;
    float transitionDuration = 0.0f;

    static void Describe(engine::Fields<LoadingScene>& f);

    void OnEnable() override;

    bool WaitingForAds() const { return _waitingForAds; }

  private:
    engine::Routine Sequence();

    bool _started = false;
    bool _waitingForAds = false;
};
