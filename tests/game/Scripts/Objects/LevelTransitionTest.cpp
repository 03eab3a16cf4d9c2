/*
 * Follows a level transition from the hero's touch to its release. The touch places the hero and
 * hides the checkpoint effect at once; from the next frame the hero is held while the timeline
 * plays, and after it the barrier appears, the chasers start walking and the hero is let go. Most
 * timing is tested on a hand-built transition with a bare timeline of chosen length, and the last
 * test runs the level's own template. Touches are direct OnTriggerEnter calls, so frames are
 * counted from a known moment.
 */
#include "HeroTestSupport.h"
#include "TriggerTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Objects/LevelTransition.h"

#include <memory>

namespace {

using test::TriggerWorld;

// A transition turned to face +x at (2, 0, 10), with its effect, barrier and timeline; a chaser waits on
// the upper floor (y = 5), where the hero stands when it touches the trigger.
struct TransitionWorld : TriggerWorld {
    explicit TransitionWorld(float duration, bool motion) {
        game = MakeGameManager();
        // The callback gives the hero hips one unit above its origin and an animator; the
        // animation-motion case reads where the hips went and whether root motion is on.
        hero = MakeHero({0, 0, 0}, [&](Player& p) {
            engine::GameObject* hips = Child("Hips", &p.GetGameObject());
            hips->GetTransform().SetLocalPosition({0, 1, 0});
            p.RootBone = &hips->GetTransform();
            p.GetGameObject().AddComponent<engine::Animator>();
        });
        chaser = Make<ChasingEnemy>("Chaser", {6, 5, 12});
        game->StartGame();
        // One unit short of the transition on x, one to its side on z and on the upper floor, so
        // placement has to correct x and z while keeping y = 5.
        hero->GetTransform().SetPosition({1, 5, 9});

        engine::GameObject* o = engine::GameObject::Create("Transition");
        o->GetTransform().SetPosition({2, 0, 10});
        o->GetTransform().SetEulerAngles({0, 90, 0});
        fx = Child("Checkpoint FX", o);
        // Starts hidden, so its appearance marks the end of the sequence.
        block = Child("Player Block", o, false);
        auto* player = Child("Timeline", o)->AddComponent<engine::TimelinePlayer>();
        auto timeline = std::make_shared<engine::Timeline>();
        timeline->duration = duration;
        player->SetTimeline(timeline);
        transition = o->AddComponent<LevelTransition>();
        transition->checkpointFX = fx;
        transition->playerBlock = block;
        transition->timeline = player;
        transition->applyAnimationMotion = motion;
    }

    bool RootMotion() const { return hero->GetComponent<engine::Animator>()->applyRootMotion; }

    GameManager* game = nullptr;
    Player* hero = nullptr;
    ChasingEnemy* chaser = nullptr;
    engine::GameObject* fx = nullptr;
    engine::GameObject* block = nullptr;
    LevelTransition* transition = nullptr;
};

TEST(LevelTransition, PlacesAndHoldsTheHeroForTheTimelineThenLetsTheChasersGo) {
    TransitionWorld f(0.5f, false);
    ASSERT_FALSE(f.chaser->Walking);
    // An odd heading, so the turn made on touch is visible. The hero ends up facing world +z,
    // although the transition itself faces +x.
    f.hero->GetTransform().SetEulerAngles({0, 200, 0});
    f.transition->OnTriggerEnter(TriggerWorld::Sphere(*f.hero));
    EXPECT_TRUE(f.transition->IsTriggered());
    EXPECT_FALSE(f.fx->ActiveSelf());
    // 0.4 behind the transition along its facing: 2 - 0.4 = 1.6 on x, the transition's own 10 on
    // z, and the hero's height of 5.
    test::ExpectNearV(f.hero->GetTransform().Position(), {1.6f, 5, 10});
    test::ExpectNearV(f.hero->GetTransform().Forward(), {0, 0, 1});
    EXPECT_FALSE(f.hero->IsBusy) << "held only from the next frame";
    f.Frames(1);
    EXPECT_TRUE(f.hero->IsBusy);
    EXPECT_TRUE(f.transition->timeline->IsPlaying());
    // Thirty frames after the touch the hold is still on, and at thirty-four it is over, which
    // brackets the 0.5 s timeline and the frames around it.
    f.Frames(29);
    EXPECT_FALSE(f.block->ActiveSelf());
    EXPECT_FALSE(f.chaser->Walking);
    f.Frames(4);
    EXPECT_TRUE(f.block->ActiveSelf());
    EXPECT_TRUE(f.chaser->Walking);
    EXPECT_FALSE(f.hero->IsBusy);
    EXPECT_FALSE(f.transition->IsRunning());

    // It never runs twice.
    f.hero->GetTransform().SetPosition({0, 5, 0});
    f.fx->SetActive(true);
    f.transition->OnTriggerEnter(TriggerWorld::Body(*f.hero));
    f.Frames(3);
    EXPECT_EQ(f.hero->GetTransform().Position(), engine::Vector3(0, 5, 0));
    EXPECT_TRUE(f.fx->ActiveSelf());
}

// A zero-length timeline still costs a frame before it, its own wait and a frame after it.
TEST(LevelTransition, AnEmptyTimelineStillTakesItsFrames) {
    TransitionWorld f(0.0f, false);
    f.transition->OnTriggerEnter(TriggerWorld::Body(*f.hero));
    // Two frames cover the one before the timeline and its own wait; the third releases the hero
    // and raises the barrier.
    f.Frames(2);
    EXPECT_FALSE(f.block->ActiveSelf());
    EXPECT_TRUE(f.hero->IsBusy);
    f.Frames(1);
    EXPECT_TRUE(f.block->ActiveSelf());
    EXPECT_FALSE(f.hero->IsBusy);
}

TEST(LevelTransition, WithAnimationMotionTheHeroEndsWhereItsHipsWent) {
    TransitionWorld f(0.0f, true);
    f.transition->OnTriggerEnter(TriggerWorld::Body(*f.hero));
    EXPECT_TRUE(f.RootMotion());
    f.Frames(1);
    // The animation carries the hips forward and sideways meanwhile.
    f.hero->RootBone->SetLocalPosition({0.5f, 1, 2});
    const engine::Vector3 before = f.hero->GetTransform().Position();
    f.Frames(2);
    EXPECT_TRUE(f.block->ActiveSelf());
    EXPECT_FALSE(f.RootMotion());
    EXPECT_TRUE(f.hero->IsBusy) << "held until the next physics step";
    // Several frames, so that a physics step is sure to fall among them and end the hold.
    f.Frames(3);
    EXPECT_FALSE(f.hero->IsBusy);
    test::ExpectNearV(f.hero->GetTransform().Position(), before + engine::Vector3(0.5f, 0, 2));
}

TEST(LevelTransition, IgnoresWhatIsNotTheHero) {
    TransitionWorld f(0.0f, false);
    f.transition->OnTriggerEnter(f.Stranger());
    // With a zero-length timeline, three frames would be enough for a whole run, so a wrongly
    // started one could not go unnoticed.
    f.Frames(3);
    EXPECT_FALSE(f.transition->IsTriggered());
    EXPECT_TRUE(f.fx->ActiveSelf());
}

// The level's transition template: its references are wired, and its timeline opens the gate ahead
// while the hero is held, with the barrier closing behind once it ends.
struct TemplateWorld : test::HeroContent, TriggerWorld {};

TEST(LevelTransition, TheTemplateOpensItsGateWhileHoldingTheHeroThenBlocksTheWayBack) {
    // The content base is listed first, so it is built before the world and destroyed after it.
    TemplateWorld f;
    f.MakeGameManager()->StartGame();
    Player* hero = f.MakeHero({1, 0, 5});
    engine::GameObject* o = engine::Instantiate(f.library.LoadTemplate("templates/level/Level Transition.json"),
                                                engine::Vector3{2, 0, 10}, engine::Quaternion::identity);
    auto* transition = o->GetComponent<LevelTransition>();
    ASSERT_NE(transition->timeline.Get(), nullptr);
    ASSERT_NE(transition->checkpointFX.Get(), nullptr);
    ASSERT_NE(transition->playerBlock.Get(), nullptr);
    EXPECT_FALSE(transition->playerBlock->ActiveSelf());
    EXPECT_FLOAT_EQ(transition->timeline->Duration(), 1.5f);
    engine::Transform& stage = transition->timeline->GetTransform();
    engine::Transform* left = stage.Find("Gate Left");
    engine::Transform* right = stage.Find("Gate Right");
    engine::GameObject& flash = stage.Find("Flash")->GetGameObject();
    f.Frames(2);
    EXPECT_FALSE(transition->timeline->IsPlaying()) << "it waits for the hero";

    transition->OnTriggerEnter(TriggerWorld::Body(*hero));
    // Unrotated, the template faces +z, so 0.4 behind it is z = 9.6; x moves from 1 to the
    // transition's 2.
    test::ExpectNearV(hero->GetTransform().Position(), {2, 0, 9.6f});
    EXPECT_FALSE(transition->checkpointFX->ActiveSelf());
    f.Frames(1);
    EXPECT_TRUE(transition->timeline->IsPlaying());
    EXPECT_TRUE(hero->IsBusy);
    EXPECT_TRUE(flash.ActiveSelf());
    // Measured one frame into the timeline as the baseline. The gap is right minus left, so it
    // grows as the halves move apart.
    const float closedGap = right->LocalPosition().x - left->LocalPosition().x;
    f.Frames(45);
    EXPECT_FALSE(flash.ActiveSelf());
    EXPECT_GT(right->LocalPosition().x - left->LocalPosition().x, closedGap) << "the gate opens";
    EXPECT_TRUE(hero->IsBusy);
    EXPECT_FALSE(transition->playerBlock->ActiveSelf());
    // Ninety-four frames after the touch, enough for the 1.5 s timeline and the frame after it
    // that raises the barrier and frees the hero.
    f.Frames(48);
    EXPECT_FALSE(transition->timeline->IsPlaying());
    EXPECT_TRUE(transition->playerBlock->ActiveSelf());
    EXPECT_FALSE(hero->IsBusy);
    EXPECT_NEAR(right->LocalPosition().x - left->LocalPosition().x, 9.0f, 1e-4f);
}

}  // namespace
