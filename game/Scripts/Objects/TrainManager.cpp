/*
 * Moves the train along its own forward axis each frame, then sends it back once it is far enough.
 */
#include "game/Scripts/Objects/TrainManager.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"

void TrainManager::Describe(engine::Fields<TrainManager>& f) {
    f.Field("trainSpeed", &TrainManager::trainSpeed, 8.0f);
    f.Field("train", &TrainManager::train);
    f.Field("despawnPoint", &TrainManager::despawnPoint);
}

void TrainManager::Update() {
    engine::Transform* t = train.Get();
    if (!t) return;
    t->SetPosition(t->Position() + t->Forward() * (trainSpeed * engine::Time::deltaTime));
    engine::Transform* end = despawnPoint.Get();
    // Compares local z values, which is meaningful only while train and despawn point share a
    // parent. Without a despawn point the train never restarts.
    if (end && t->LocalPosition().z >= end->LocalPosition().z) {
        t->SetLocalPosition(engine::Vector3::zero);
        ++_restarts;
    }
}
