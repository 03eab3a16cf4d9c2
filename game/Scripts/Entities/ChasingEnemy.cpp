#include "game/Scripts/Entities/ChasingEnemy.h"

#include "engine/data/Fields.h"

void ChasingEnemy::Describe(engine::Fields<ChasingEnemy>& f) {
    f.Include<Enemy>();
}
