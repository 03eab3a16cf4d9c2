#pragma once
// On each bone body of a ragdoll: a bone landing on a piece of a pre-fractured prop damages it, and a
// bone touching anything that is not a bone (scenery) ends the camera's power-minigame framing.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"

namespace engine {
template <typename T>
class Fields;
}

class RagdollPart : public engine::Behaviour {
  public:
    float breakableDamage = 0.0f;  // written by the owning ragdoll
    engine::Ref<EnemyRagdoll> ragdollController;  // set by an enemy's ragdoll; empty on the hero's

    static void Describe(engine::Fields<RagdollPart>& f);

    void OnCollisionEnter(const engine::Collision& collision) override;
};
