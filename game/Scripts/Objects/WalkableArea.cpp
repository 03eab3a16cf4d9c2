/*
 * Draws random points in a rectangle around its object.
 */
#include "game/Scripts/Objects/WalkableArea.h"

#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"

void WalkableArea::Describe(engine::Fields<WalkableArea>& f) {
    f.Field("size", &WalkableArea::size);
}

engine::Vector3 WalkableArea::GetRandomPoint(float y) const {
    engine::Vector3 centre = GetTransform().Position();
    // Halving a draw over the full extent keeps the point inside: size.x 10 around centre 3 gives
    // x from -2 to 8.
    float x = centre.x + engine::Random::Range(-size.x, size.x) * 0.5f;
    float z = centre.z + engine::Random::Range(-size.y, size.y) * 0.5f;
    return {x, y, z};
}
