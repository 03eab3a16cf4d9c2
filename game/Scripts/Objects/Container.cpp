/*
 * Starts the rotate transitions found among its children when a ragdoll part first enters its
 * trigger, and ignores later entries.
 */
#include "game/Scripts/Objects/Container.h"

#include "engine/physics/Collider.h"
#include "engine/ui/transition/RotateTransition.h"
#include "game/Scripts/Entities/RagdollPart.h"

void Container::Describe(engine::Fields<Container>&) {}

// Emptied first so that a repeated call can't list a rotator twice.
void Container::Awake() {
    _rotators.clear();
    for (engine::RotateTransition* r : GetComponentsInChildren<engine::RotateTransition>(true)) _rotators.emplace_back(r);
}

void Container::OnTriggerEnter(engine::Collider& other) {
    if (_triggered || !other.GetGameObject().GetComponent<RagdollPart>()) return;
    _triggered = true;
    for (const engine::Ref<engine::RotateTransition>& r : _rotators)
        if (engine::RotateTransition* rotator = r.Get()) rotator->TransitionIn();
}
