/*
 * Passes a ragdoll's collision on to its controller together with the effect template. The touched
 * object must itself carry a RagdollPart, and its controller must be an EnemyRagdoll that still
 * exists, otherwise nothing happens.
 */
#include "game/Scripts/Objects/ElectricWall.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collision.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/RagdollPart.h"

void ElectricWall::Describe(engine::Fields<ElectricWall>& f) {
    f.Field("electricFX", &ElectricWall::electricFX);
}

void ElectricWall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.GetGameObject();
    RagdollPart* part = other ? other->GetComponent<RagdollPart>() : nullptr;
    if (!part) return;
    if (EnemyRagdoll* ragdoll = part->ragdollController.Get()) ragdoll->HitElectricWall(electricFX);
}
