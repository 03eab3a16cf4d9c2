#include "game/Scripts/Utilities/ObjectDestroyer.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"

void ObjectDestroyer::Describe(engine::Fields<ObjectDestroyer>&) {}

void ObjectDestroyer::DestroyObject(engine::GameObject* obj) {
    if (obj) engine::Destroy(obj);
}
