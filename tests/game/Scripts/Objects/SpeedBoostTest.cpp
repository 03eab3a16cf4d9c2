/*
 * Checks that contacts by the hero's sphere or body raise its running speed for a limited time,
 * and that a later contact restarts that time. The speed is sampled between timed OnTriggerEnter
 * calls.
 */
#include "TriggerTestSupport.h"

#include "game/Scripts/Objects/SpeedBoost.h"
#include "game/foundation/States/StateManager.h"

namespace {

using test::TriggerWorld;

// A runner at 6 that reaches any new top speed within a few physics steps.
Player* MakeRunner(TriggerWorld& f) {
    Vantora::StateManager::currentState = Vantora::State::Game;
    return f.MakeHero({0, 0, 0}, [](Player& p) {
        p.LevelType = LevelType::Runner;
        p.movementSpeed = 5.0f;
        p.runnerSpeed = 6.0f;
        // At this rate going from 6 to 10 takes about 4 / 40 = 0.1 s, so the samples fall well
        // clear of the ramps.
        p.runnerAcceleration = 40.0f;
        p.runnerDeceleration = 40.0f;
    });
}

SpeedBoost* MakeBoost() {
    auto* boost = engine::GameObject::Create("Speed Boost")->AddComponent<SpeedBoost>();
    // Too far ahead for the runner to reach during a case, so the boosts come only from the
    // explicit calls.
    boost->GetTransform().SetPosition({0, 0, 40});
    boost->speedBoost = 4.0f;
    boost->boostDuration = 0.5f;
    return boost;
}

// Every contact restarts the boost, so the sphere arriving first and the body later keep it going longer.
TEST(SpeedBoost, EveryContactOfTheHeroBoosts) {
    struct Case {
        const char* name;
        bool sphere, body, stranger;
        bool boostedAt06, boostedAt12;
    };
    // A sphere touch alone ends at 0.5 s, before the 0.6 s sample. A body touch at 0.3 s lasts
    // until 0.8 s, so it is seen at 0.6 s and gone by 1.2 s.
    for (const Case c : {Case{"sphere, then body 0.3 s later", true, true, false, true, false},
                         Case{"sphere only", true, false, false, false, false},
                         Case{"body only", false, true, false, true, false},
                         Case{"not the hero", false, false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        TriggerWorld f;
        Player* hero = MakeRunner(f);
        SpeedBoost* boost = MakeBoost();
        f.Frames(20);
        const float cruising = hero->RunnerSpeed();
        EXPECT_NEAR(cruising, 6.0f, 1.0f);
        if (c.sphere) boost->OnTriggerEnter(TriggerWorld::Sphere(*hero));
        if (c.stranger) boost->OnTriggerEnter(f.Stranger());
        f.Seconds(0.3f);
        // The 8.5 threshold lies between the cruising 6 and the boosted 10.
        EXPECT_EQ(hero->RunnerSpeed() > 8.5f, c.sphere) << "boosted to 10 by the sphere";
        if (c.body) boost->OnTriggerEnter(TriggerWorld::Body(*hero));
        f.Seconds(0.3f);
        EXPECT_EQ(hero->RunnerSpeed() > 8.5f, c.boostedAt06);
        f.Seconds(0.6f);
        EXPECT_EQ(hero->RunnerSpeed() > 8.5f, c.boostedAt12);
    }
}

}  // namespace
