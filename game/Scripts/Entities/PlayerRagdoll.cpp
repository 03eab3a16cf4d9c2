/*
 * Prepares a ragdoll copy in two steps. Awake puts a RagdollPart on every bone body, then Init
 * passes those parts their damage, pushes one bone and applies the dead body's look. ChangeSword
 * is separate and swaps the sword shown by the template.
 */
#include "game/Scripts/Entities/PlayerRagdoll.h"

#include "engine/rig/Ragdoll.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/RagdollPart.h"

void PlayerRagdoll::Describe(engine::Fields<PlayerRagdoll>& f) {
    f.Field("force", &PlayerRagdoll::force);
    f.Field("forcePoint", &PlayerRagdoll::forcePoint);
    f.Field("destructibleDamage", &PlayerRagdoll::destructibleDamage, 3.0f);
    f.Field("sword", &PlayerRagdoll::sword);
}

// The Ragdoll builds its bodies in its own Awake, which comes first on the template.
void PlayerRagdoll::Awake() { AddParts(); }

void PlayerRagdoll::AddParts() {
    engine::Ragdoll* ragdoll = GetComponent<engine::Ragdoll>();
    if (!ragdoll) {
        engine::Log::Error("PlayerRagdoll on '{}': the object has no Ragdoll", GetGameObject().Name());
        return;
    }
    // Bodies are needed before parts can be attached, so a ragdoll that is not built yet is built
    // here.
    if (!ragdoll->IsBuilt() && !ragdoll->Build()) return;  // Build has said why
    for (const engine::RagdollBody& b : ragdoll->Bodies()) {
        engine::Rigidbody* body = b.body.Get();
        if (!body) continue;
        engine::GameObject& bone = body->GetGameObject();
        // The test keeps a bone that already has a part from getting a second, which would deal
        // its damage twice.
        if (!bone.GetComponent<RagdollPart>()) bone.AddComponent<RagdollPart>();
    }
}

void PlayerRagdoll::Init(const engine::Vector3& dir, std::shared_ptr<const engine::SkinnedMesh> mesh,
                         std::shared_ptr<engine::Material> mat) {
    // Parts start with a damage of 0, so until Init runs their landings do no harm.
    for (RagdollPart* part : GetComponentsInChildren<RagdollPart>(true)) part->breakableDamage = destructibleDamage;
    if (engine::Transform* point = forcePoint.Get()) {
        // VelocityChange ignores the bone's mass: a blow of (0, 0, 2) with force 3 adds 6 metres
        // per second along z.
        if (auto* body = point->GetGameObject().GetComponent<engine::Rigidbody>())
            body->AddForce(dir * force, engine::ForceMode::VelocityChange);
        else
            engine::Log::Error("PlayerRagdoll on '{}': field 'forcePoint': '{}' has no ragdoll body",
                               GetGameObject().Name(), point->GetGameObject().Name());
    }
    // Without a mesh the material is ignored too.
    if (!mesh) return;
    // The first skinned mesh of a character is its body (props hang below the bones).
    if (auto* body = GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
        body->SetSharedMesh(std::move(mesh));
        body->SetSharedMaterial(std::move(mat));
    }
}

// Expects kDefaultSword to be the sword on show, since that is the only one it hides.
void PlayerRagdoll::ChangeSword(const std::string& newSwordName) {
    if (newSwordName == kDefaultSword) return;
    engine::Transform* holder = sword.Get();
    engine::Transform* shown = holder ? holder->Find(kDefaultSword) : nullptr;
    engine::Transform* wanted = holder ? holder->Find(newSwordName) : nullptr;
    // Checked before anything is hidden, so an unknown name leaves the default sword in place.
    if (!wanted) {
        engine::Log::Error("PlayerRagdoll on '{}': field 'sword' has no sword named \"{}\"; the ragdoll keeps {}",
                           GetGameObject().Name(), newSwordName, kDefaultSword);
        return;
    }
    if (shown) shown->GetGameObject().SetActive(false);
    wanted->GetGameObject().SetActive(true);
}
