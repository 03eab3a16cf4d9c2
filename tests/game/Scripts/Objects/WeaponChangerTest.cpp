/*
 * Hands contacts directly to a weapon changer and checks both sides of the swap: what the hero
 * holds and what the changer then displays. Only the hero's solid body may trigger it; the
 * attraction sphere and other colliders must leave everything as it was. Each case builds a fresh
 * world, so no swap carries over.
 */
#include "TriggerTestSupport.h"

#include "game/Scripts/Objects/WeaponChanger.h"

namespace {

using test::TriggerWorld;

struct Changer {
    WeaponChanger* changer;
    engine::GameObject* pistols;
    engine::GameObject* sword;
};

Changer MakeChanger(TriggerWorld& f) {
    engine::GameObject* o = engine::GameObject::Create("Weapon Changer");
    o->GetTransform().SetPosition({0, 0, 30});
    auto* changer = o->AddComponent<WeaponChanger>();
    // The changer starts out displaying pistols with the sword hidden, which is also what a
    // contact that does nothing must leave behind.
    Changer c{changer, f.Child("Pistols", o), f.Child("Sword", o, false)};
    changer->pistols = c.pistols;
    changer->sword = c.sword;
    return c;
}

TEST(WeaponChanger, SwapsTheHerosWeaponAndShowsTheOneItPutDown) {
    struct Case {
        bool heroHasPistols;
        bool bySphere;
        bool pistolsAfter, pistolsShown, swordShown;
    };
    // A sword hero touching with the body leaves with pistols while the changer shows the sword.
    // The same contact by the sphere changes neither side.
    for (const Case c : {Case{false, false, true, false, true}, Case{true, false, false, true, false},
                         Case{false, true, false, true, false}, Case{true, true, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << (c.heroHasPistols ? "pistols" : "sword")
                                        << (c.bySphere ? ", attraction sphere" : ", body"));
        TriggerWorld f;
        Player* hero = f.MakeHero();
        // Exactly one of the hero's weapon objects starts active, matching the flag set below.
        engine::GameObject* swords = f.Child("Swords", &hero->GetGameObject(), !c.heroHasPistols);
        engine::GameObject* pistol = f.Child("Pistol", &hero->GetGameObject(), c.heroHasPistols);
        hero->swordParent = swords;
        hero->pistols = {pistol};
        hero->IsUsingPistols = c.heroHasPistols;
        Changer changer = MakeChanger(f);
        changer.changer->OnTriggerEnter(c.bySphere ? TriggerWorld::Sphere(*hero) : TriggerWorld::Body(*hero));
        EXPECT_EQ(hero->IsUsingPistols, c.pistolsAfter);
        EXPECT_EQ(pistol->ActiveSelf(), c.pistolsAfter);
        EXPECT_EQ(swords->ActiveSelf(), !c.pistolsAfter);
        EXPECT_EQ(changer.pistols->ActiveSelf(), c.pistolsShown);
        EXPECT_EQ(changer.sword->ActiveSelf(), c.swordShown);
    }
}

TEST(WeaponChanger, TwoChangersInARowGiveTheSwordBack) {
    TriggerWorld f;
    Player* hero = f.MakeHero();
    Changer first = MakeChanger(f);
    Changer second = MakeChanger(f);
    // The first contact turns sword into pistols and the second turns them back, so the final
    // false needs both swaps.
    first.changer->OnTriggerEnter(TriggerWorld::Body(*hero));
    second.changer->OnTriggerEnter(TriggerWorld::Body(*hero));
    EXPECT_FALSE(hero->IsUsingPistols);
    EXPECT_TRUE(second.pistols->ActiveSelf()) << "the second shows the pistols it took";
    second.changer->OnTriggerEnter(f.Stranger());
    EXPECT_FALSE(hero->IsUsingPistols);
}

}  // namespace
