/*
 * Checks that touching the platform turns the hero toward the final enemy in the horizontal plane
 * only, and that without an enemy, or for another collider, the hero keeps facing +z.
 */
#include "TriggerTestSupport.h"

#include "game/Scripts/Objects/FinalPlatform.h"

namespace {

using test::TriggerWorld;

TEST(FinalPlatform, TurnsTheHeroFlatTowardTheFinalEnemy) {
    struct Case {
        const char* name;
        bool enemySet;
        bool byHero;
        engine::Vector3 enemyAt;
        engine::Vector3 forward;
    };
    // Half the square root of two: the offset (5, 3, 5) without its height has length 7.071, and 5
    // / 7.071 = 0.7071 on x and z.
    const float d = 0.70710678f;
    for (const Case c : {Case{"enemy up a ramp ahead and right", true, true, {5, 3, 5}, {d, 0, d}},
                         Case{"enemy behind", true, true, {0, -2, -4}, {0, 0, -1}},
                         Case{"no final enemy", false, true, {5, 0, 0}, {0, 0, 1}},
                         Case{"not the hero", true, false, {5, 0, 0}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        TriggerWorld f;
        Player* hero = f.MakeHero({0, 0, 0});
        auto* platform = f.Make<FinalPlatform>("Final Platform", {0, 0, 1});
        if (c.enemySet) platform->finalEnemy = &f.Child("Boss", nullptr)->GetTransform();
        if (c.enemySet) platform->finalEnemy->SetPosition(c.enemyAt);
        platform->OnTriggerEnter(c.byHero ? TriggerWorld::Sphere(*hero) : f.Stranger());
        test::ExpectNearV(hero->GetTransform().Forward(), c.forward);
    }
}

}  // namespace
