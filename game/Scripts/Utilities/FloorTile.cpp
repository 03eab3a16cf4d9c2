/*
 * Binds the four border references to the field names a tile's data uses.
 */
#include "game/Scripts/Utilities/FloorTile.h"

#include "engine/data/Fields.h"

void FloorTile::Describe(engine::Fields<FloorTile>& f) {
    f.Field("LBorder", &FloorTile::LBorder);
    f.Field("RBorder", &FloorTile::RBorder);
    f.Field("FBorder", &FloorTile::FBorder);
    f.Field("BBorder", &FloorTile::BBorder);
}
