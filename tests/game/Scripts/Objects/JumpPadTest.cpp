/*
 * Checks the launch a jump pad gives the hero and the pause before it can launch again. Touches
 * are made by calling OnTriggerEnter with one of the hero's colliders, and the result is read from
 * the rigidbody's velocity after two more frames. As launches add up, the upward speed also tells
 * how many took place.
 */
#include "TriggerTestSupport.h"

#include "game/Scripts/Objects/JumpPad.h"

namespace {

using test::TriggerWorld;

JumpPad* MakePad(const engine::Vector3& eulers) {
    engine::GameObject* o = engine::GameObject::Create("Jump Pad");
    o->GetTransform().SetPosition({20, 0, 0});
    o->GetTransform().SetEulerAngles(eulers);
    auto* pad = o->AddComponent<JumpPad>();
    pad->forwardForce = 3.0f;
    pad->upwardForce = 5.0f;
    return pad;
}

TEST(JumpPad, LaunchesAlongItsOwnForwardAndUpAxes) {
    struct Case {
        engine::Vector3 eulers;
        engine::Vector3 launch;
    };
    // The launch is forward * 3 + up * 5. Pitched by 90 degrees, the pad's forward points down and
    // its up points along +z, which gives (0, -3, 5).
    for (const Case c : {Case{{0, 0, 0}, {0, 5, 3}}, Case{{0, 90, 0}, {3, 5, 0}},
                         Case{{0, 180, 0}, {0, 5, -3}}, Case{{90, 0, 0}, {0, -3, 5}}}) {
        SCOPED_TRACE(testing::Message() << c.eulers.x << ", " << c.eulers.y);
        TriggerWorld f;
        Player* hero = f.MakeHero();
        JumpPad* pad = MakePad(c.eulers);
        pad->OnTriggerEnter(TriggerWorld::Body(*hero));
        f.Frames(2);
        test::ExpectNearV(hero->GetComponent<engine::Rigidbody>()->Velocity(), c.launch, 1e-3f);
        EXPECT_FALSE(hero->IsOnGround);
    }
}

// Launches counted by the hero's upward speed (no gravity in these tests, so every launch adds 5).
TEST(JumpPad, RestsHalfASecondOfGameTimeAfterEachLaunch) {
    struct Touch {
        // Counted from the previous touch, not from the start of the case.
        float afterSeconds;  // of frames stepped before this touch
        bool bySphere;
    };
    struct Case {
        const char* name;
        float timeScale;
        std::vector<Touch> touches;
        int launches;
    };
    // In slow motion 0.75 s is only 0.375 s of game time, so the second touch is ignored; another
    // 0.4 s adds 0.2 and makes 0.575, past the half second. With the game stopped no rest time
    // passes, however long the wait.
    const std::vector<Case> cases = {
        {"body and sphere together", 1.0f, {{0, false}, {0, true}}, 1},
        {"again within half a second", 1.0f, {{0, true}, {0.4f, false}}, 1},
        {"again after half a second", 1.0f, {{0, true}, {0.55f, false}}, 2},
        {"game stopped", 0.0f, {{0, false}, {2.0f, false}}, 1},
        {"slow motion stretches the rest", 0.5f, {{0, false}, {0.75f, false}, {0.4f, false}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerWorld f;
        Player* hero = f.MakeHero();
        JumpPad* pad = MakePad({0, 0, 0});
        engine::Time::timeScale = c.timeScale;
        for (const Touch& t : c.touches) {
            f.Seconds(t.afterSeconds);
            pad->OnTriggerEnter(t.bySphere ? TriggerWorld::Sphere(*hero) : TriggerWorld::Body(*hero));
        }
        f.Frames(2);
        EXPECT_NEAR(hero->GetComponent<engine::Rigidbody>()->Velocity().y, 5.0f * c.launches, 1e-3f);
    }
}

TEST(JumpPad, IgnoresWhatIsNotTheHero) {
    TriggerWorld f;
    Player* hero = f.MakeHero();
    JumpPad* pad = MakePad({0, 0, 0});
    pad->OnTriggerEnter(f.Stranger());
    // A stranger must not use up the pad either, or the hero arriving next would get no launch.
    EXPECT_TRUE(pad->IsArmed());
    f.Frames(2);
    EXPECT_EQ(hero->GetComponent<engine::Rigidbody>()->Velocity(), engine::Vector3::zero);
}

}  // namespace
