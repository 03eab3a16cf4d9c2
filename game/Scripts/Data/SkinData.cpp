#include "game/Scripts/Data/SkinData.h"

#include "engine/data/Fields.h"

void Skin::Describe(engine::Fields<Skin>& f) {
    f.Field("Mesh", &Skin::Mesh);
    f.Field("Material", &Skin::Material);
    f.Field("UnlockLevel", &Skin::UnlockLevel, 0);
    f.Field("unlockedViaAd", &Skin::unlockedViaAd, false);
}

void SkinData::Describe(engine::Fields<SkinData>& f) {
    f.Field("skins", &SkinData::skins);
    f.Field("hiddenSkins", &SkinData::hiddenSkins);
}
