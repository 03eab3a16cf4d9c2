/*
 * Times the loading overlay and takes it down. Awake picks the duration and switches the object
 * off if the overlay has already finished in this run; otherwise Update fills the bar and hands
 * the hiding to the GameManager's transition.
 */
#include "game/Scripts/UI/LoadingScreenManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Managers/GameManager.h"

void LoadingScreenManager::Describe(engine::Fields<LoadingScreenManager>& f) {
    f.Field("adData", &LoadingScreenManager::adData);
    f.Field("progressBar", &LoadingScreenManager::progressBar);
}

namespace {
// Registers the reset of WasShown, which is static and so outlives a scene.
const engine::ProcessReset kReset(&LoadingScreenManager::ResetForTests);
}  // namespace

void LoadingScreenManager::Awake() {
    if (const AdData* data = adData.Get())
        _targetTime = data->LoadingScreenTime;
    else {
        engine::Log::Error("LoadingScreenManager on '{}': field 'adData' is not set; using {} s",
                           GetGameObject().Name(), AdData{}.LoadingScreenTime);
        _targetTime = AdData{}.LoadingScreenTime;
    }
    if (WasShown) {
        _targetReached = true;
        GetGameObject().SetActive(false);
    }
}

void LoadingScreenManager::Update() {
    if (_targetReached) return;
    _timer += engine::Time::deltaTime;
    // A target of zero shows a full bar instead of dividing by zero.
    if (engine::UiImage* bar = progressBar.Get())
        bar->SetFillAmount(_targetTime > 0.0f ? _timer / _targetTime : 1.0f);
    if (_timer < _targetTime) return;
    // Set before the transition starts, so later updates can't start a second one.
    _targetReached = true;
    WasShown = true;
    // The callback holds a Ref, as the overlay may be gone when it runs.
    engine::Ref<engine::GameObject> overlay(&GetGameObject());
    if (GameManager* game = GameManager::instance.Get())
        game->TransitionInOut([overlay] {
            if (engine::GameObject* o = overlay.Get()) o->SetActive(false);
        });
    else
        GetGameObject().SetActive(false);
}
