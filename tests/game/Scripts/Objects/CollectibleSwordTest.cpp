/*
 * Checks the sword pickup against a shop that holds three swords. The shop's stored index decides
 * which model the pickup builds on its pivot in its first frame, and with no sword left, or one
 * already collected, the pickup removes itself instead. A touch by the hero's body sets the shop's
 * collected flag, plays the hero's effect and destroys the pickup. Tests set the shop's state
 * before they create the pickup, because it is read when the pickup starts.
 */
#include "HeroTestSupport.h"
#include "TriggerTestSupport.h"

#include "engine/core/Layers.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Objects/CollectibleSword.h"

#include <memory>

namespace {

using test::TriggerWorld;

// The content's swords behind a shop; the pickup's pivot is tilted and scaled so the model's own pose shows.
class SwordWorld : public test::HeroContent, public TriggerWorld {
  public:
    // The order of the names is the sword index: 0 is Lightsaber, 1 Katana, 2 Great Sword, and 3
    // is past the end. HeroContent is the first base, so its library is ready when the templates
    // are loaded here.
    SwordWorld() {
        auto data = std::make_shared<SwordData>();
        for (const char* name : {"Lightsaber", "Katana", "Great Sword"})
            data->swords.push_back(library.LoadTemplate(std::string("templates/swords/") + name + ".json"));
        shop = Make<SwordShopManager>("Sword Shop");
        shop->swordData = engine::AssetRef<SwordData>(data, "test swords");
    }

    // Pivot and scale are assigned while the object is inactive, so they are in place when the
    // pickup first becomes active.
    CollectibleSword* MakePickup() {
        engine::GameObject* o = engine::GameObject::Create("Sword Pickup");
        o->GetTransform().SetPosition({0, 0, 20});
        o->SetActive(false);
        engine::GameObject* pivot = Child("Pivot", o);
        pivot->GetTransform().SetLocalPosition({0, 1, 0});
        auto* sword = o->AddComponent<CollectibleSword>();
        sword->pivot = &pivot->GetTransform();
        sword->swordScale = 1.5f;
        o->SetActive(true);
        return sword;
    }

    SwordShopManager* shop = nullptr;
};

// Walks the whole hierarchy and stops at the first object on another layer, so one stray child is
// enough to fail.
bool AllOnLayer(engine::Transform& t, int layer) {
    if (t.GetGameObject().Layer() != layer) return false;
    for (int i = 0; i < t.ChildCount(); ++i)
        if (!AllOnLayer(*t.GetChild(i), layer)) return false;
    return true;
}

TEST(CollectibleSword, ShowsTheShopsNextSwordOnItsPivotForTheWorldCamera) {
    struct Case {
        int swordIndex;
        const char* model;  // none: the pickup removes itself
    };
    for (const Case c : {Case{1, "Katana"}, Case{2, "Great Sword"}, Case{3, nullptr}}) {
        SCOPED_TRACE(c.swordIndex);
        SwordWorld f;
        SwordShopManager::SetSwordIndex(c.swordIndex);
        CollectibleSword* pickup = f.MakePickup();
        // Taken before the first frame, because the pickup may destroy itself in it and the plain
        // pointer could then no longer be used.
        engine::Ref<engine::GameObject> alive = &pickup->GetGameObject();
        f.Frames(1);
        if (!c.model) {
            EXPECT_FALSE(alive) << "no sword left to offer";
            // Skips the model checks, which would go through the destroyed pickup.
            continue;
        }
        engine::GameObject* model = pickup->Model();
        ASSERT_NE(model, nullptr);
        // A result of 0 means the name begins with the model's name; whatever follows it is
        // accepted.
        EXPECT_EQ(model->Name().rfind(c.model, 0), 0u) << model->Name();
        EXPECT_EQ(model->GetTransform().Parent(), pickup->pivot.Get());
        // Position and scale are compared in the pivot's space, so the model must sit exactly on
        // the pivot and carry the pickup's swordScale of 1.5.
        EXPECT_EQ(model->GetTransform().LocalPosition(), engine::Vector3::zero);
        EXPECT_EQ(model->GetTransform().LocalScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
        EXPECT_TRUE(AllOnLayer(model->GetTransform(), engine::Layers::kDefault));
    }
}

TEST(CollectibleSword, TheHerosBodyCollectsItOnce) {
    struct Case {
        const char* name;
        bool byBody;
        bool collected;
    };
    for (const Case c : {Case{"body", true, true}, Case{"attraction sphere", false, false}}) {
        SCOPED_TRACE(c.name);
        SwordWorld f;
        Player* hero = f.MakeHero();
        CollectibleSword* pickup = f.MakePickup();
        engine::Ref<engine::GameObject> alive = &pickup->GetGameObject();
        f.Frames(1);
        // Stopped first, so that a playing effect afterwards can only come from the pickup.
        hero->ItemCollectFX->Stop();
        pickup->OnTriggerEnter(c.byBody ? TriggerWorld::Body(*hero) : TriggerWorld::Sphere(*hero));
        // A contact by something other than the hero follows before any frame runs. After the
        // attraction sphere it must still collect nothing, and after the body it must do no harm.
        // The pickup therefore has to outlive its own collection until the frame is stepped.
        pickup->OnTriggerEnter(f.Stranger());
        f.Frames(1);
        EXPECT_EQ(SwordShopManager::SwordCollected(), c.collected);
        EXPECT_EQ(!alive, c.collected);
        EXPECT_EQ(hero->ItemCollectFX->IsPlaying(), c.collected);
    }
}

// The flag is set before the pickup exists. It must still be true afterwards: removing the pickup
// may not use up the sword that waits to be claimed.
TEST(CollectibleSword, ALevelStartedWithAnUnclaimedSwordRemovesItsPickup) {
    SwordWorld f;
    SwordShopManager::SetSwordCollected(true);
    CollectibleSword* pickup = f.MakePickup();
    engine::Ref<engine::GameObject> alive = &pickup->GetGameObject();
    f.Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(SwordShopManager::SwordCollected());
}

}  // namespace
