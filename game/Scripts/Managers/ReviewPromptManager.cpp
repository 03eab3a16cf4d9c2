/*
 * Waits in a routine for the remote configuration, uses its index to pick a record from adDatas,
 * and compares that record's level with the displayed one before building the popup. Only Start
 * tests the stored flag; RateAndReview sets it without testing, so a direct call shows the popup
 * whatever the flag says.
 */
#include "game/Scripts/Managers/ReviewPromptManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/GameManager.h"

#include <algorithm>

void ReviewPromptManager::Describe(engine::Fields<ReviewPromptManager>& f) {
    f.Field("adDatas", &ReviewPromptManager::adDatas);
    f.Field("starsPopupPrefab", &ReviewPromptManager::starsPopupPrefab);
}

bool ReviewPromptManager::ReviewPromptShown() {
    return engine::Prefs::GetInt(PREFS_REVIEW_PROMPT_SHOWN, 0) == 1;
}

void ReviewPromptManager::SetReviewPromptShown(bool shown) {
    engine::Prefs::SetInt(PREFS_REVIEW_PROMPT_SHOWN, shown ? 1 : 0);
}

void ReviewPromptManager::Start() {
    if (ReviewPromptShown()) return;
    StartRoutine(PromptWhenDue());
}

engine::Routine ReviewPromptManager::PromptWhenDue() {
    co_await engine::Until([] { return GAEventManager::RemoteConfigsReady(); });
    // An absent or malformed value throws here and ends this routine: no prompt in this load.
    int index = GAEventManager::GetRemoteConfig("ad_set");
    // The index comes from remote data, so its range is tested before adDatas is read; the last
    // test catches a list entry that refers to no record.
    if (index < 0 || index >= static_cast<int>(adDatas.size()) || !adDatas[index]) {
        engine::Log::Warning(
            "[ReviewPrompt] remote \"ad_set\" {} names no ad record; no review prompt in this load", index);
        co_return;
    }
    if (GameManager::DisplayedLevel() >= adDatas[index]->ShowReviewPromptOnLevel) RateAndReview();
}

void ReviewPromptManager::RateAndReview() {
    // Set before the popup is built, so the flag stays set even when the canvas or the template
    // turns out to be missing.
    SetReviewPromptShown(true);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        engine::Log::Error(
            "ReviewPromptManager on '{}': the scene has no object named 'Canvas' for the popup",
            GetGameObject().Name());
        return;
    }
    engine::GameObject* popup = engine::Instantiate(starsPopupPrefab, &canvas->GetTransform());
    if (!popup) {
        engine::Log::Error("ReviewPromptManager on '{}': field 'starsPopupPrefab' names no template",
                           GetGameObject().Name());
        return;
    }
    engine::Transform& t = popup->GetTransform();
    // A popup at index 7 moves to 4; at index 2 the difference would be -1, and max holds it at 0.
    t.SetSiblingIndex(std::max(0, t.SiblingIndex() - kPlacesBehind));
}
