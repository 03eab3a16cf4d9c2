#pragma once
// On each bone body of a ragdoll: a bone landing on a piece of a pre-fractured prop damages it, and a
// bone touching anything that is not a bone (scenery) ends the camera's power-minigame framing.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class RagdollPart : public engine::Behaviour {
  public:
    float breakableDamage = 0.0f;  // written by the owning ragdoll

    static void Describe(engine::Fields<RagdollPart>& f) {
        f.Field("breakableDamage", &RagdollPart::breakableDamage);
    }

    void OnCollisionEnter(const engine::Collision& collision) override;
};
