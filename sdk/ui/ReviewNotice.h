#pragma once
// Draws the desktop review flow's notice: a small pill near the top of the screen while a review request
// is "up", so a person playing on a desktop sees where the store's review sheet would appear. It never
// takes pointer input.

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace sdk {

class LocalReviewFlow;

class ReviewNotice : public engine::Behaviour {
public:
    // Above the game's canvases and the ad overlay.
    static constexpr int kSortingOrder = 30001;

    // A persistent object in the current World; `review` must outlive it.
    static ReviewNotice* Create(LocalReviewFlow& review);

    void Awake() override;
    void LateUpdate() override;
    void Refresh();

    bool IsShown() const;
    engine::Text* Label() const;

private:
    LocalReviewFlow* _review = nullptr;
    engine::Ref<engine::GameObject> _pill;
    engine::Ref<engine::Text> _label;
};

}  // namespace sdk
