#pragma once
// The loading overlay of the first main scene of a run: it fills its bar for the ad record's loading time,
// then the level flow's in-out transition hides it while the screen is covered. Later loads of the main
// scene hide it at once.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/Data/AdData.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}

class LoadingScreenManager : public engine::Behaviour {
  public:
    // False at program start; true once the overlay has finished in this run.
    static inline bool WasShown = false;

    engine::AssetRef<AdData> adData;
    engine::Ref<engine::UiImage> progressBar;  // a filled image

    static void Describe(engine::Fields<LoadingScreenManager>& f);

    void Awake() override;
    void Update() override;

    float Timer() const { return _timer; }
    bool TargetReached() const { return _targetReached; }

    static void ResetForTests() { WasShown = false; }

  private:
    float _timer = 0.0f;
    float _targetTime = 0.0f;
    bool _targetReached = false;
};
