#pragma once
// The hero's looks: the skins of the skin shop (index = skin number) and the hidden skins offered once each.
// A skin id below the number of skins names that skin; id skins + i names hidden skin i.

#include "engine/data/AssetRef.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class SkinnedMesh;
}  // namespace engine

// One look, taken by the hero whole.
class Skin {
public:
    engine::AssetRef<const engine::SkinnedMesh> Mesh;  // the hero's body mesh
    std::shared_ptr<engine::Material> Material;         // its material; none: the body's own colours
    int UnlockLevel = 0;                                // a hidden skin's displayed level of offer
    bool unlockedViaAd = false;                         // the shop grants it for a rewarded ad instead of cash

    static void Describe(engine::Fields<Skin>& f);
};

class SkinData {
public:
    std::vector<Skin> skins;
    std::vector<Skin> hiddenSkins;

    int SkinCount() const { return static_cast<int>(skins.size()); }
    int TotalCount() const { return static_cast<int>(skins.size() + hiddenSkins.size()); }
    // The skin of an id, ordinary or hidden; null outside both lists.
    const Skin* ById(int id) const;

    static void Describe(engine::Fields<SkinData>& f);
};
