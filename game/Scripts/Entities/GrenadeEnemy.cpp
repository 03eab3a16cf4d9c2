#include "game/Scripts/Entities/GrenadeEnemy.h"

#include "engine/data/Fields.h"

void GrenadeEnemy::Describe(engine::Fields<GrenadeEnemy>& f) {
    f.Include<Enemy>();
}
