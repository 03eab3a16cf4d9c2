/*
 * Shows the shop's next sword as a pickup and records its collection in a saved flag, which
 * SwordShopManager reads after the win. Start either builds the model or removes the pickup; the
 * touch sets the flag and removes it too.
 */
#include "game/Scripts/Objects/CollectibleSword.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/SwordShopManager.h"

void CollectibleSword::Describe(engine::Fields<CollectibleSword>& f) {
    f.Field("pivot", &CollectibleSword::pivot);
    f.Field("swordScale", &CollectibleSword::swordScale);
}

void CollectibleSword::Start() {
    _swordShop = engine::FindObjectOfType<SwordShopManager>();
    // One collected sword at a time: the flag holds no id, so a second pickup could not be told
    // from the first.
    if (SwordShopManager::SwordCollected()) {
        engine::Destroy(&GetGameObject());
        return;
    }
    SwordShopManager* shop = _swordShop.Get();
    engine::TemplateRef sword = shop ? shop->GetSword() : engine::TemplateRef{};
    engine::Transform* parent = pivot.Get();
    // Every sword offered already (or nothing to offer it from): there is nothing to pick up.
    if (!sword || !parent) {
        engine::Log::Info(
            "CollectibleSword on '{}': no sword to offer ({}); removed", GetGameObject().Name(),
            !shop ? "no sword shop" : (!parent ? "field 'pivot' is not set" : "every sword offered"));
        engine::Destroy(&GetGameObject());
        return;
    }
    engine::GameObject* model = engine::Instantiate(sword, parent);
    if (!model) return;
    engine::Transform& t = model->GetTransform();
    t.SetLocalPosition(engine::Vector3::zero);
    // Multiplies the template's scale instead of replacing it: a model at 0.5 with swordScale 2
    // ends at 1.
    t.SetLocalScale(t.LocalScale() * swordScale);
    // The shop's models sit on the shop camera's layer; the world camera draws only the default one.
    Player::SetGameLayerRecursive(*model, engine::Layers::kDefault);
    _model = model;
}

void CollectibleSword::OnTriggerEnter(engine::Collider& other) {
    // Trigger volumes are passed over, so a detection zone on the hero can't collect the sword;
    // the Player must sit on the touching collider's own object.
    if (other.IsTrigger()) return;
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    if (engine::ParticleSystem* fx = player->ItemCollectFX.Get()) fx->Play();
    SwordShopManager::SetSwordCollected(true);
    engine::Destroy(&GetGameObject());
}
