#include "game/Scripts/Data/AdData.h"

#include "engine/data/Fields.h"

void AdData::Describe(engine::Fields<AdData>& f) {
    f.Field("InterstitialTimer", &AdData::InterstitialTimer, 20);
    f.Field("ShowInterstitialAfterLevel", &AdData::ShowInterstitialAfterLevel, 5);
    f.Field("LoadingScreenTime", &AdData::LoadingScreenTime, 6.0f);
    f.Field("ShowReviewPromptOnLevel", &AdData::ShowReviewPromptOnLevel, 3);
}
