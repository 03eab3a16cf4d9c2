/*
 * Binds the list of sword templates to its one data key.
 */
#include "game/Scripts/Data/SwordData.h"

void SwordData::Describe(engine::Fields<SwordData>& f) { f.Field("swords", &SwordData::swords); }
