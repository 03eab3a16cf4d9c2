/*
 * Instantiates the template from Awake, or logs an error naming its object when none is set.
 */
#include "game/Scripts/Objects/SpawnOnAwake.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"

void SpawnOnAwake::Describe(engine::Fields<SpawnOnAwake>& f) {
    f.Field("toSpawn", &SpawnOnAwake::toSpawn);
}

void SpawnOnAwake::Awake() {
    if (!toSpawn) {
        engine::Log::Error("SpawnOnAwake on '{}': field 'toSpawn' is not set; nothing spawned",
                           GetGameObject().Name());
        return;
    }
    engine::Instantiate(toSpawn);
}
