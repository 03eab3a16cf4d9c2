/*
 * Registers the three bone references by name so template data can fill them.
 */
#include "game/Scripts/Objects/SkinBones.h"

#include "engine/data/Fields.h"

void SkinBones::Describe(engine::Fields<SkinBones>& f) {
    f.Field("RootBone", &SkinBones::RootBone);
    f.Field("LeftHand", &SkinBones::LeftHand);
    f.Field("RightHand", &SkinBones::RightHand);
}
