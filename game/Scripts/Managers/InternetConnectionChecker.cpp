/*
 * Runs one endless polling routine that turns reachability into two transitions, down through
 * ShowWindow and up through CloseWindow. `_isConnected` makes repeated results harmless, since
 * each transition returns at once when the state already matches. `_holdingTime` and
 * `_resumeTimeScale` carry the borrowed time scale between ShowWindow, Update, CloseSequence and
 * OnDestroy, and the last two hand it back.
 */
#include "game/Scripts/Managers/InternetConnectionChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "game/Scripts/Managers/AdManager.h"
#include "sdk/Services.h"
#include "sdk/network/Reachability.h"

void InternetConnectionChecker::Describe(engine::Fields<InternetConnectionChecker>& f) {
    f.Field("connectionCheckDelay", &InternetConnectionChecker::connectionCheckDelay, 10.0f);
    f.Field("noConnectionWindow", &InternetConnectionChecker::noConnectionWindow);
}

void InternetConnectionChecker::Start() {
    _delay = connectionCheckDelay;
    if (engine::GameObject* window = noConnectionWindow.Get())
        _scaleTransition = window->GetComponent<engine::ScaleTransition>();
    else
        engine::Log::Error("InternetConnectionChecker on '{}': field 'noConnectionWindow' names no object",
                           GetGameObject().Name());
    if (noConnectionWindow && !_scaleTransition)
        engine::Log::Error(
            "InternetConnectionChecker on '{}': the 'noConnectionWindow' has no ScaleTransition",
            GetGameObject().Name());
    _isConnected = true;
    StartRoutine(CheckLoop());
}

void InternetConnectionChecker::Update() {
    // Something else (an ad closing, a countdown) set the scale while the window is up: that is the
    // scale to resume at, but not yet.
    if (_holdingTime && engine::Time::timeScale != 0.0f) {
        // If a closing ad sets the scale to 1 under the window, 1 is remembered here and the scale
        // drops back to 0 in the same call.
        _resumeTimeScale = engine::Time::timeScale;
        engine::Time::timeScale = 0.0f;
    }
}

void InternetConnectionChecker::OnDestroy() {
    if (!_holdingTime) return;
    _holdingTime = false;
    engine::Time::timeScale = _resumeTimeScale;
}

engine::Routine InternetConnectionChecker::CheckLoop() {
    for (;;) {
        if (sdk::Services::Network().IsReachable())
            CloseWindow();
        else
            ShowWindow();
        // The delay is read anew on every pass, so a change made by ShowWindow or CloseSequence
        // takes effect at the next wait.
        co_await engine::RealSeconds(_delay);
    }
}

void InternetConnectionChecker::ShowWindow() {
    if (!_isConnected) return;
    // A drop while the window is closing keeps it up: the closing sequence must not hide it.
    if (_closing.IsRunning()) {
        // The stopped sequence would otherwise still deactivate the window and restart time after
        // its wait.
        StopRoutine(_closing);
        if (engine::ScaleTransition* t = _scaleTransition.Get()) t->ShowInstantly();
    }
    _isConnected = false;
    if (engine::GameObject* window = noConnectionWindow.Get()) window->SetActive(true);
    // A drop during closing arrives with time still held; reading the scale again would store 0 as
    // the one to resume at.
    if (!_holdingTime) {
        _holdingTime = true;
        _resumeTimeScale = engine::Time::timeScale;
    }
    engine::Time::timeScale = 0.0f;
    _delay = kOfflineCheckDelay;
}

void InternetConnectionChecker::CloseWindow() {
    if (_isConnected) return;
    _closing = StartRoutine(CloseSequence());
}

engine::Routine InternetConnectionChecker::CloseSequence() {
    // Set before the wait, so polls during the transition return early from CloseWindow and start
    // no second sequence.
    _isConnected = true;
    float wait = 0.0f;
    if (engine::ScaleTransition* t = _scaleTransition.Get()) {
        t->TransitionOut(true);
        wait = t->out.delay + t->out.duration;
    }
    // Real time is needed because the game scale is still 0 here.
    co_await engine::RealSeconds(wait);
    if (engine::GameObject* window = noConnectionWindow.Get()) window->SetActive(false);
    _holdingTime = false;
    engine::Time::timeScale = _resumeTimeScale;
    _delay = connectionCheckDelay;
    if (AdManager* ads = AdManager::instance.Get()) ads->LoadAds();
}
