#pragma once
// The star rating popup: the player picks up to as many stars as it has and sends, or skips. A rating
// of at least minStarRating hands the player to the store's review flow; anything less, or a skip, only
// closes the popup. Nothing about the rating is kept.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"

namespace engine {
template <typename T>
class Fields;
class Button;
class UiRect;
}  // namespace engine

class ReviewPopup : public engine::Behaviour {
  public:
    static constexpr const char* kCloseTrigger = "Close";
    // After the close animation, before the popup goes.
    static constexpr float kDestroyMargin = 0.1f;

    // Its children are the stars; each star's first child is its filled look.
    engine::Ref<engine::GameObject> starsParent;
    engine::Ref<engine::Button> sendButton;
    int minStarRating = 4;

    static void Describe(engine::Fields<ReviewPopup>& f);

    void Awake() override;

    // `star` is one of starsParent's children.
    void StarClicked(engine::UiRect* star);
    void SendRating();
    void SkipRating();
    void ClosePopup();

    int Rating() const { return _rating; }

  private:
    engine::Routine CloseNextFrame();
    void FillStars(int count);

    int _rating = 0;
};
