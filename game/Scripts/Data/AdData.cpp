/*
 * Checks the ad tuning values and maps them to named content fields. Validate sets lower bounds
 * only, so a very long timer or a very late level passes. The defaults given in Describe repeat
 * the member initialisers in the header; change both together.
 */
#include "game/Scripts/Data/AdData.h"

#include "engine/data/Fields.h"
#include "engine/data/RecordCheck.h"

void AdData::Validate(engine::RecordCheck& check) const {
    check.Require(InterstitialTimer >= 0, "InterstitialTimer", "must not be negative (seconds between interstitials)");
    // Displayed levels count from 1.
    check.Require(ShowInterstitialAfterLevel >= 1, "ShowInterstitialAfterLevel", "must be a level number from 1");
    // Zero passes, while a NaN fails, since any comparison with it is false.
    check.Require(LoadingScreenTime >= 0.0f, "LoadingScreenTime", "must not be negative (seconds)");
    check.Require(ShowReviewPromptOnLevel >= 1, "ShowReviewPromptOnLevel", "must be a level number from 1");
}

void AdData::Describe(engine::Fields<AdData>& f) {
    f.Field("InterstitialTimer", &AdData::InterstitialTimer, 20);
    f.Field("ShowInterstitialAfterLevel", &AdData::ShowInterstitialAfterLevel, 5);
    f.Field("LoadingScreenTime", &AdData::LoadingScreenTime, 6.0f);
    f.Field("ShowReviewPromptOnLevel", &AdData::ShowReviewPromptOnLevel, 3);
}
