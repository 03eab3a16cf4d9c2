/*
 * Passes trigger contacts on as alerts, but only after Init has enabled and sized the sphere. The
 * contact callback repeats while an enemy stays inside, so Alert has to bear being called again on
 * an enemy already awake.
 */
#include "game/Scripts/Entities/AlertCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/GunEnemy.h"

void AlertCollider::Describe(engine::Fields<AlertCollider>&) {}

void AlertCollider::Init(float radius) {
    _initialized = true;
    engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>();
    if (!sphere) {
        engine::Log::Error("AlertCollider on '{}': the object has no SphereCollider to alert with",
                           GetGameObject().Name());
        return;
    }
    sphere->SetEnabled(true);
    sphere->SetRadius(radius);
}

void AlertCollider::OnTriggerStay(engine::Collider& other) {
    if (!_initialized) return;
    engine::GameObject& object = other.GetGameObject();
    Enemy* enemy = object.GetComponent<Enemy>();
    // Tested on the same object as Enemy, so a GunEnemy is passed over even though it is found as
    // an Enemy too.
    if (!enemy || object.GetComponent<GunEnemy>()) return;
    enemy->Alert();
}
