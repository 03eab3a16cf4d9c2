/*
 * Enabling the object starts a single coroutine that runs the whole launch in order: mark, cutout,
 * ads, main scene. Without an AdManager it ends early and the main scene is not loaded.
 */
#include "game/Scripts/Managers/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/UI/LevelManager.h"

void LoadingScene::Describe(engine::Fields<LoadingScene>& f) {
    f.Field("transitionCutout", &LoadingScene::transitionCutout);
    f.Field("transitionDuration", &LoadingScene::transitionDuration);
}

void LoadingScene::OnEnable() {
    // Enabling can happen more than once, but a second sequence would load the main scene again.
    if (_started) return;
    _started = true;
    StartRoutine(Sequence());
}

engine::Routine LoadingScene::Sequence() {
    engine::Prefs::SetInt(GameManager::PREFS_INTRO_TRANSITION_PLAYED, 1);

    engine::UiRect* cutout = transitionCutout.Get();
    // Read before the loop resizes the cutout, as every later size is a fraction of this one.
    float openSize = cutout ? cutout->Width() : 0.0f;
    if (cutout) cutout->GetGameObject().SetActive(true);
    // The loop lasts kOpenTime whatever the duration: with 0.5 the cutout is half open at 0.25 s,
    // full at 0.5 s, and stays full until 1 s.
    for (float t = 0.0f; t < kOpenTime;) {
        t += engine::Time::deltaTime;
        float open = transitionDuration > 0.0f ? engine::Mathf::Clamp01(t / transitionDuration) : 1.0f;
        if (engine::UiRect* c = transitionCutout.Get()) c->SetSize({openSize * open, openSize * open});
        co_await engine::NextFrame();
    }
    if (engine::UiRect* c = transitionCutout.Get()) c->GetGameObject().SetActive(false);

    AdManager* ads = AdManager::instance.Get();
    if (!ads) {
        engine::Log::Error("LoadingScene: the start-up scene has no AdManager; the game cannot start");
        co_return;
    }
    ads->InitializeSDK();
    _waitingForAds = true;
    co_await engine::Until([] {
        AdManager* a = AdManager::instance.Get();
        return a && a->PrivacyPromptClosed;
    });
    _waitingForAds = false;
    Vantora::UI::LevelManager::LoadMainScene();
}
