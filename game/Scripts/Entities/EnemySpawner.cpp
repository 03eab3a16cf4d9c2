/*
 * Tells a replayed level from a first play by one saved flag; an absent flag reads as not played.
 */
#include "game/Scripts/Entities/EnemySpawner.h"

#include "engine/prefs/Prefs.h"

bool EnemySpawner::LevelAlreadyPlayed() const {
    return engine::Prefs::GetInt(GetGameObject().Name(), 0) == 1;
}
