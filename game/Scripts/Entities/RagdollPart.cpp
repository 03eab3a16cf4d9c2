/*
 * Turns a bone's collisions into damage to fracture pieces and, unless the other object is a bone
 * too, into the end of the camera's minigame.
 */
#include "game/Scripts/Entities/RagdollPart.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FracturePiece.h"
#include "game/Scripts/Utilities/CameraController.h"

void RagdollPart::Describe(engine::Fields<RagdollPart>& f) {
    f.Field("breakableDamage", &RagdollPart::breakableDamage);
    f.Field("ragdollController", &RagdollPart::ragdollController);
}

void RagdollPart::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.GetGameObject();
    if (!other) return;
    // Searches the parents as well, because the collider hit may sit below the object that holds
    // the FracturePiece.
    if (auto* piece = other->GetComponentInParent<engine::FracturePiece>()) piece->Damage(breakableDamage);
    // Bones of ragdolls touching one another change nothing.
    if (other->GetComponent<RagdollPart>()) return;
    if (CameraController* camera = CameraController::instance.Get()) camera->EndMinigame();
}
