/*
 * Fills a row of stars up to the one clicked, keeps that rating and decides what sending it does.
 * StarClicked stores the rating in _rating and switches the send button on; SendRating then
 * compares _rating with minStarRating. Skipping and a low rating call ClosePopup at once, while a
 * high one reaches it a frame later through CloseNextFrame. ClosePopup sets the animator's trigger
 * and schedules the destruction.
 */
#include "game/Scripts/UI/ReviewPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "sdk/Services.h"
#include "sdk/review/ReviewFlow.h"

void ReviewPopup::Describe(engine::Fields<ReviewPopup>& f) {
    f.Field("starsParent", &ReviewPopup::starsParent);
    f.Field("sendButton", &ReviewPopup::sendButton);
    f.Field("minStarRating", &ReviewPopup::minStarRating, 4);
    f.Method("StarClicked", &ReviewPopup::StarClicked);
    f.Method("SendRating", &ReviewPopup::SendRating);
    f.Method("SkipRating", &ReviewPopup::SkipRating);
}

void ReviewPopup::Awake() {
    if (!starsParent)
        engine::Log::Error("ReviewPopup on '{}': field 'starsParent' names no object",
                           GetGameObject().Name());
    if (!sendButton)
        engine::Log::Error("ReviewPopup on '{}': field 'sendButton' names no button", GetGameObject().Name());
    // No star filled and send switched off match the initial _rating of 0; the first valid star
    // click changes all three together.
    FillStars(0);
    if (engine::Button* send = sendButton.Get()) send->SetInteractable(false);
}

void ReviewPopup::FillStars(int count) {
    engine::GameObject* stars = starsParent.Get();
    if (!stars) return;
    engine::Transform& parent = stars->GetTransform();
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::Transform* star = parent.GetChild(i);
        // With count 3, children 0, 1 and 2 show their filled look and the rest hide it; 0 clears
        // the row. A star without children is skipped.
        if (star->ChildCount() > 0) star->GetChild(0)->GetGameObject().SetActive(i < count);
    }
}

void ReviewPopup::StarClicked(engine::UiRect* star) {
    engine::GameObject* stars = starsParent.Get();
    // SiblingIndex counts within the star's own parent, so a rect from elsewhere or from deeper
    // inside a star would give a wrong rating.
    if (!star || !stars || star->GetTransform().Parent() != &stars->GetTransform()) {
        engine::Log::Warning("ReviewPopup on '{}': a star click names no star of 'starsParent'",
                             GetGameObject().Name());
        return;
    }
    int k = star->GetTransform().SiblingIndex();
    FillStars(k + 1);
    _rating = k + 1;
    if (engine::Button* send = sendButton.Get()) send->SetInteractable(true);
}

void ReviewPopup::SendRating() {
    if (_rating < minStarRating) {
        ClosePopup();
        return;
    }
    // Closing waits for the next frame, so the review request goes out before the close trigger is
    // set.
    StartRoutine(CloseNextFrame());
    sdk::Services::Review().RequestReview();
}

void ReviewPopup::SkipRating() {
    ClosePopup();
}

engine::Routine ReviewPopup::CloseNextFrame() {
    co_await engine::NextFrame();
    ClosePopup();
}

void ReviewPopup::ClosePopup() {
    float length = 0.0f;
    if (engine::Animator* animator = GetComponent<engine::Animator>()) {
        animator->SetTrigger(kCloseTrigger);
        // The state playing when the trigger is set, as the close has not started yet.
        length = animator->GetCurrentStateInfo(0).length;
    }
    engine::Transform* root = GetTransform().Parent();
    // The parent goes when there is one, taking everything else under it along. A state of 0.5 s
    // gives a delay of 0.6 s; without an animator only the margin is left.
    engine::Destroy(root ? &root->GetGameObject() : &GetGameObject(), length + kDestroyMargin);
}
