/*
 * Picks a skin by random index and returns a reference into SkinList, valid only while that list
 * stays unchanged.
 */
#include "game/Scripts/_PVP/EnemySkinData.h"

#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"

namespace Duel {

void EnemySkinData::Describe(engine::Fields<EnemySkinData>& f) { f.Field("SkinList", &EnemySkinData::SkinList); }

const Skin& EnemySkinData::GetRandomSkin() const {
    return SkinList[engine::Random::Range(0, static_cast<int>(SkinList.size()))];
}

}  // namespace Duel
