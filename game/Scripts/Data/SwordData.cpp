/*
 * Binds the sword template list to its content field.
 */
#include "game/Scripts/Data/SwordData.h"

#include "engine/data/Fields.h"

void SwordData::Describe(engine::Fields<SwordData>& f) { f.Field("swords", &SwordData::swords); }
