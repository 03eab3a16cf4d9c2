#pragma once
// The skin shop, as far as the level's end asks it: whether a hidden skin is offered at the start of the
// next level (then the level end shows no interstitial). The shop and the offer arrive with the progression.

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/Data/SkinData.h"

namespace engine {
template <typename T>
class Fields;
}

class SkinShopManager : public engine::Behaviour {
  public:
    engine::AssetRef<SkinData> skinData;

    static void Describe(engine::Fields<SkinShopManager>& f);

    void Awake() override;

    // Some hidden skin unlocks on the displayed level this scene started with.
    bool NewSkinOnNextLevel() const;

  private:
    int _level = 0;
};
