/*
 * Polls the ad manager every frame and lets the button's canvas group take input only if no ad is
 * needed or one is ready. _needsAd remembers the previous answer, so Refresh can tell when the
 * need begins.
 */
#include "game/Scripts/UI/RewardedAdButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Managers/AdManager.h"

void RewardedAdButton::Describe(engine::Fields<RewardedAdButton>& f) {
    f.Field("adShownBy", &RewardedAdButton::adShownBy);
}

void RewardedAdButton::Awake() {
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<engine::CanvasGroup>();
    _group = group;
}

void RewardedAdButton::OnEnable() {
    // Forgetting the earlier need lets the Refresh below request an ad again on each enable.
    _needsAd = false;
    Refresh();
}

void RewardedAdButton::Update() { Refresh(); }

void RewardedAdButton::Refresh() {
    engine::GameObject* shownBy = adShownBy.Get();
    // Without adShownBy an ad is needed all the time.
    bool needsAd = !shownBy || shownBy->ActiveInHierarchy();
    AdManager* ads = AdManager::instance.Get();
    bool ready = ads && ads->IsRewardedVideoReady();
    // Asked once each time the ad becomes needed; the ad layer's own retries take it from there.
    if (needsAd && !_needsAd && !ready && ads) ads->RequestRewardedVideo();
    _needsAd = needsAd;
    _waiting = needsAd && !ready;
    if (engine::CanvasGroup* group = _group.Get()) group->interactable = !_waiting;
}
