#pragma once
// Asks once per installation for a rating: at a main-scene load, once the remote configuration is
// ready, when the displayed level has reached the ad record's review level, it marks the prompt shown for
// good and places the star popup in the scene's canvas. A level not yet high enough waits for a later
// load; a remote "ad_set" that does not name a record shows nothing in this load.

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"
#include "engine/core/routine/Routine.h"
#include "game/Scripts/Data/AdData.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class ReviewPromptManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_REVIEW_PROMPT_SHOWN = "ReviewPromptShown";
    // The popup goes this many places behind the end of the canvas's children, so the last ones (the
    // loading overlay, the cutout, the no-connection window) stay drawn over it.
    static constexpr int kPlacesBehind = 3;

    // Indexed by the remote "ad_set", as the ad service's list is.
    std::vector<engine::AssetRef<AdData>> adDatas;
    // Its root holds a child with the ReviewPopup and the animator.
    engine::TemplateRef starsPopupPrefab;

    static void Describe(engine::Fields<ReviewPromptManager>& f);

    static bool ReviewPromptShown();
    static void SetReviewPromptShown(bool shown);

    void Start() override;
    void RateAndReview();

  private:
    engine::Routine PromptWhenDue();
};
