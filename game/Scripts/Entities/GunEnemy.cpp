#include "game/Scripts/Entities/GunEnemy.h"

#include "engine/data/Fields.h"

void GunEnemy::Describe(engine::Fields<GunEnemy>& f) {
    f.Include<Enemy>();
}
