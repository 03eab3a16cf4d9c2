/*
 * Exercises the finish line from hidden to used: Init shows it and enables its trigger, a touch by
 * the hero's solid collider ends the level and places the hero, and two frames later the look goes
 * and the elevator plays. One test moves a hero into the box and lets physics report the touch;
 * others call OnTriggerEnter directly so that frames can be counted exactly. Where the level is
 * expected to finish, the game is started before the touch.
 */
#include "FlowTestSupport.h"
#include "HeroTestSupport.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Objects/FinishLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Vantora::UI::LevelManager;

// A finish line as the level template has it: collider off, look (child 0) and hint (child 1) hidden.
FinishLine* MakeFinish(test::FlowWorld& f, const engine::Vector3& at) {
    engine::GameObject* o = engine::GameObject::Create("Finish Line");
    o->GetTransform().SetPosition(at);
    // Kept inactive while it is assembled, so the component wakes with its children and collider
    // already in place. The children must be added in this order, because the tests address the
    // look as index 0 and the hint as index 1.
    o->SetActive(false);
    f.Child("Visuals", o, false);
    f.Child("Hint", o, false);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    // At (0, 0, 10) the box spans x from -5 to 5, y from -1 to 1 and z from 9.5 to 10.5, so a hero
    // at (3, 0.5, 10) is inside it though off its centre.
    box->SetSize({10, 2, 1});
    box->SetEnabled(false);
    FinishLine* finish = o->AddComponent<FinishLine>();
    o->SetActive(true);
    return finish;
}

bool Shown(FinishLine* finish, int child) {
    return finish->GetTransform().GetChild(child)->GetGameObject().ActiveSelf();
}

TEST(FinishLine, ShowsItsHintOnlyInTheFirstTwoTutorialLevelsUntilTheFirstPress) {
    struct Case {
        int tutorialCounter;
        bool hint;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.tutorialCounter);
        test::FlowWorld f;
        // Set before Init, which picks the hint by this counter: 1 and 2 show it, 3 and 4 do not.
        LevelManager::CurrentTutorialLevel() = c.tutorialCounter;
        FinishLine* finish = MakeFinish(f, {0, 0, 10});
        finish->Init();
        EXPECT_TRUE(Shown(finish, 0));
        EXPECT_TRUE(finish->GetComponent<engine::Collider>()->Enabled());
        EXPECT_EQ(Shown(finish, 1), c.hint);
        // For counters 3 and 4 the hint is already hidden, so there the press only has to leave it
        // so.
        engine::Input::InjectPointerDown({10, 10});
        f.Frames(1);
        EXPECT_FALSE(Shown(finish, 1));
    }
}

TEST(FinishLine, OnlyTheHerosBodyEndsTheLevel) {
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "the body" : "a trigger sphere");
        test::FlowWorld f;
        GameManager* game = f.MakeGameManager();
        Player* hero = f.MakePlayer({0, 0, 0});
        // Kinematic and without gravity, the hero stays exactly where the test puts it, while
        // physics can still report its collider entering the box.
        auto* body = hero->GetGameObject().AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        if (solid)
            hero->GetGameObject().AddComponent<engine::BoxCollider>();
        else
            hero->GetGameObject().AddComponent<engine::SphereCollider>()->SetTrigger(true);
        FinishLine* finish = MakeFinish(f, {0, 0, 10});

        game->StartGame();
        hero->GetTransform().SetPosition({3, 0, 10});
        f.Frames(3);
        EXPECT_FALSE(game->Finished) << "a hidden finish line takes no touch";
        // Moved out again before Init enables the collider, so that the next move is a fresh entry
        // and not an overlap that was there already.
        hero->GetTransform().SetPosition({3, 0, 0});
        f.Frames(3);
        finish->Init();
        hero->GetTransform().SetPosition({3, 0.5f, 10});
        f.Frames(5);
        EXPECT_EQ(game->Finished, solid);
        EXPECT_EQ(hero->IsFinished(), solid);
        if (solid) {
            // Only x changes, from 3 to the line's 0; the height of 0.5 is the hero's own.
            EXPECT_EQ(hero->GetTransform().Position(), engine::Vector3(0, 0.5f, 10)) << "placed on the line";
            EXPECT_FALSE(Shown(finish, 0)) << "its look goes two frames after the arrival";
        }
    }
}

// The arrival: the hero is set on the line (keeping its height) and turned as the line is; the look goes
// and the elevator starts two frames later. A fresh touch repeats the arrival, not the level's end.
TEST(FinishLine, ArrivalPlacesTheHeroThenHidesTheLookAndStartsTheElevator) {
    test::FlowWorld f;
    GameManager* game = f.MakeGameManager();
    Player* hero = f.MakePlayer({0, 0, 0});
    auto* body = hero->GetGameObject().AddComponent<engine::BoxCollider>();
    FinishLine* finish = MakeFinish(f, {2, 0, 10});
    finish->GetTransform().SetEulerAngles({0, 90, 0});
    // Added after the look and the hint, so it becomes child 2 and leaves their indexes alone.
    auto* elevator = f.Child("Elevator", &finish->GetGameObject())->AddComponent<engine::TimelinePlayer>();
    auto ride = std::make_shared<engine::Timeline>();
    // Long enough that the elevator is still playing when it is checked two frames after the
    // arrival.
    ride->duration = 3.0f;
    elevator->SetTimeline(ride);
    finish->elevatorTimeline = elevator;
    game->StartGame();
    finish->Init();

    // Off the line on both x and z, with a height the line does not share, so the expected (2,
    // 0.7, 10) shows which coordinates are taken over and which is kept.
    hero->GetTransform().SetPosition({4, 0.7f, 9.5f});
    finish->OnTriggerEnter(*body);
    EXPECT_TRUE(game->Finished);
    EXPECT_EQ(hero->GetTransform().Position(), engine::Vector3(2, 0.7f, 10));
    EXPECT_EQ(hero->GetTransform().Rotation(), finish->GetTransform().Rotation());
    f.Frames(1);
    EXPECT_TRUE(Shown(finish, 0));
    EXPECT_FALSE(elevator->IsPlaying());
    f.Frames(1);
    EXPECT_FALSE(Shown(finish, 0));
    EXPECT_TRUE(elevator->IsPlaying());

    // By now the look is hidden and the level finished, so a repeated placement proves that the
    // trigger still answers.
    hero->GetTransform().SetPosition({0, 0.7f, 0});
    finish->OnTriggerEnter(*body);
    EXPECT_EQ(hero->GetTransform().Position(), engine::Vector3(2, 0.7f, 10));
    EXPECT_TRUE(game->Finished);
}

// The level's own finish line with the real hero: its elevator waits for the arrival, starts two frames
// after it and lifts the platform well above the line.
TEST(FinishLine, TheTemplatesElevatorLiftsItsPlatformFromTheSecondFrameAfterArrival) {
    test::HeroWorld scene;
    GameManager* game = scene.MakeGameManager();
    Player* hero = scene.MakeHero(LevelType::Execute, false, {0, 0, 0});
    engine::GameObject* o = engine::Instantiate(scene.library.LoadTemplate("templates/level/Finish Line.json"),
                                                engine::Vector3{0, 0, 10}, engine::Quaternion::identity);
    FinishLine* finish = o->GetComponent<FinishLine>();
    engine::TimelinePlayer* elevator = finish->elevatorTimeline.Get();
    ASSERT_NE(elevator, nullptr);
    ASSERT_GT(elevator->Duration(), 0.0f);
    engine::Transform* platform = elevator->GetTransform().Find("Platform");
    ASSERT_NE(platform, nullptr);
    const float restY = platform->Position().y;
    game->StartGame();
    finish->Init();
    // Frames pass after Init without a touch, which would expose a timeline that starts by itself.
    scene.Frames(30);
    EXPECT_FALSE(elevator->IsPlaying()) << "it waits for the hero";
    EXPECT_FLOAT_EQ(platform->Position().y, restY);

    finish->OnTriggerEnter(*hero->GetComponent<engine::CapsuleCollider>());
    ASSERT_TRUE(hero->IsFinished());
    scene.Frames(1);
    EXPECT_FALSE(elevator->IsPlaying());
    scene.Frames(1);
    EXPECT_TRUE(elevator->IsPlaying());
    // The extra 0.1 s carries the timeline past its end, so the platform is measured at its final
    // height.
    scene.Seconds(elevator->Duration() + 0.1f);
    EXPECT_FALSE(elevator->IsPlaying());
    EXPECT_GT(platform->Position().y, restY + 3.0f);
    // Subtracting each position's own height leaves x and z, so the platform must stay over the
    // elevator position however high it rose.
    test::ExpectNear(platform->Position() - engine::Vector3::up * platform->Position().y,
                     finish->elevatorPosition->Position() - engine::Vector3::up * finish->elevatorPosition->Position().y);
}

TEST(FinishLine, ATapBeforeItIsShownLeavesTheHintToInit) {
    test::FlowWorld f;
    LevelManager::CurrentTutorialLevel() = 1;
    FinishLine* finish = MakeFinish(f, {0, 0, 10});
    // The press and release are both over before Init, so the hint must depend on presses made
    // after it is shown. The frame after Init catches a stale press that would hide the hint late.
    engine::Input::InjectPointerDown({10, 10});
    f.Frames(1);
    engine::Input::InjectPointerUp({10, 10});
    f.Frames(1);
    finish->Init();
    f.Frames(1);
    EXPECT_TRUE(Shown(finish, 1));
}

}  // namespace
