#pragma once
// Ad tuning: interstitial pacing, the loading overlay's length and the review prompt's first level. The ad
// service holds several and picks one by remote configuration.

namespace engine {
template <typename T>
class Fields;
class RecordCheck;
}  // namespace engine

class AdData {
public:
    int InterstitialTimer = 20;          // seconds of game time between interstitials
    int ShowInterstitialAfterLevel = 5;  // first displayed level on which interstitials may show
    float LoadingScreenTime = 6.0f;      // seconds the loading overlay fills its bar
    int ShowReviewPromptOnLevel = 3;     // displayed level from which the review prompt is offered

    void Validate(engine::RecordCheck& check) const;
    static void Describe(engine::Fields<AdData>& f);
};
