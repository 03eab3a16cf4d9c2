#include "FlowTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Objects/FinishLine.h"

#include <gtest/gtest.h>

namespace {

using Vantora::UI::LevelManager;

// A finish line as the level template has it: collider off, look (child 0) and hint (child 1) hidden.
FinishLine* MakeFinish(test::FlowWorld& f, const engine::Vector3& at) {
    engine::GameObject* o = engine::GameObject::Create("Finish Line");
    o->GetTransform().SetPosition(at);
    o->SetActive(false);
    f.Child("Visuals", o, false);
    f.Child("Hint", o, false);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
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
        LevelManager::CurrentTutorialLevel() = c.tutorialCounter;
        FinishLine* finish = MakeFinish(f, {0, 0, 10});
        finish->Init();
        EXPECT_TRUE(Shown(finish, 0));
        EXPECT_TRUE(finish->GetComponent<engine::Collider>()->Enabled());
        EXPECT_EQ(Shown(finish, 1), c.hint);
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
        hero->GetTransform().SetPosition({3, 0, 0});
        f.Frames(3);
        finish->Init();
        hero->GetTransform().SetPosition({3, 0.5f, 10});
        f.Frames(5);
        EXPECT_EQ(game->Finished, solid);
        EXPECT_EQ(hero->IsFinished(), solid);
        if (solid) {
            EXPECT_EQ(hero->GetTransform().Position(), engine::Vector3(0, 0.5f, 10)) << "placed on the line";
            EXPECT_FALSE(Shown(finish, 0)) << "its look goes two frames after the arrival";
        }
    }
}

}  // namespace
