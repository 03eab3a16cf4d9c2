#include "game/Scripts/Entities/EnemySpawner.h"

#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"

void EnemySpawner::Describe(engine::Fields<EnemySpawner>& f) {
    f.Field("TotalEnemies", &EnemySpawner::TotalEnemies, 0);
    f.Field("TotalEnemyIncrease", &EnemySpawner::TotalEnemyIncrease, 0);
}

bool EnemySpawner::LevelAlreadyPlayed() const {
    return engine::Prefs::GetInt(GetGameObject().Name(), 0) == 1;
}
