/*
 * Exposes DestroyObject by name so that scene data can call it; a null object is ignored.
 */
#include "game/Scripts/Utilities/ObjectDestroyer.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"

void ObjectDestroyer::Describe(engine::Fields<ObjectDestroyer>& f) {
    f.Method("DestroyObject", &ObjectDestroyer::DestroyObject);
}

void ObjectDestroyer::DestroyObject(engine::GameObject* obj) {
    if (obj) engine::Destroy(obj);
}
