/*
 * Describes the skins and resolves a skin id across the ordinary and hidden lists as if they were
 * joined end to end.
 */
#include "game/Scripts/Data/SkinData.h"

#include "engine/data/Fields.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/rig/SkinnedMesh.h"

void Skin::Describe(engine::Fields<Skin>& f) {
    f.Field("Mesh", &Skin::Mesh);
    f.Field("Material", &Skin::Material);
    f.Field("UnlockLevel", &Skin::UnlockLevel, 0);
    f.Field("unlockedViaAd", &Skin::unlockedViaAd, false);
}

// With 10 skins and 3 hidden ones, id 12 gives hidden skin 2 and id 13 gives null. The pointer
// leads into the vector, so it must not be kept across a change to the list.
const Skin* SkinData::ById(int id) const {
    if (id < 0) return nullptr;
    if (id < SkinCount()) return &skins[static_cast<size_t>(id)];
    if (id < TotalCount()) return &hiddenSkins[static_cast<size_t>(id - SkinCount())];
    return nullptr;
}

void SkinData::Describe(engine::Fields<SkinData>& f) {
    f.Field("skins", &SkinData::skins);
    f.Field("hiddenSkins", &SkinData::hiddenSkins);
}
