#pragma once
// The hero's looks: the skins of the skin shop (index = skin number) and the hidden skins offered once each.

#include "engine/data/AssetPath.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

// One look, taken by the hero whole.
class Skin {
public:
    engine::AssetPath Mesh;      // the hero's body mesh
    engine::AssetPath Material;  // its material
    int UnlockLevel = 0;         // a hidden skin's displayed level of offer
    bool unlockedViaAd = false;  // the shop grants it for a rewarded ad instead of cash

    static void Describe(engine::Fields<Skin>& f);
};

class SkinData {
public:
    std::vector<Skin> skins;
    std::vector<Skin> hiddenSkins;

    static void Describe(engine::Fields<SkinData>& f);
};
