#include "game/Scripts/Entities/FPSPlayer.h"

#include "engine/data/Fields.h"

void FPSPlayer::Describe(engine::Fields<FPSPlayer>& f) {
    f.Field("startingAmmo", &FPSPlayer::startingAmmo, 0);
    f.Field("ammoBonusPerKill", &FPSPlayer::ammoBonusPerKill, 0);
}
