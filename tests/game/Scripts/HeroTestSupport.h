#pragma once
// Tests of the hero and its camera: the level flow's test world (FlowWorld) with physics and animation,
// the game's registry and content for the real hero template, a floor on the ground layer, and a main
// camera carrying the rig with plain offsets:
//
//   draw view     (0, 10, -8) relative to the hero, pitched 45 degrees
//   follow view   (0, 6, -6) from 2 m ahead of the hero, pitched 35 degrees
//   finisher      far (3, 2, -3), close (1, 1, -1.5), rotation (20, 330, 0), middle point 0.5

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

namespace test {

inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Outlives the world, whose objects were built from it.
struct HeroContent {
    HeroContent() : library(registry, RAZORLINE_CONTENT_DIR) {
        RegisterEverything(registry);
        engine::ComponentRegistry::Install(&registry);
    }
    ~HeroContent() { engine::ComponentRegistry::Install(nullptr); }

    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
};

class HeroWorld : public HeroContent, public FlowWorld {
  public:
    HeroWorld() {
        Joystick::ResetForTests();
        world.AddSubsystem<engine::Physics>();
        world.AddSubsystem<engine::AnimationSystem>();

        ground = engine::GameObject::Create("Ground");
        ground->SetLayer(Vantora::GameLayers::kGround);
        auto* floor = ground->AddComponent<engine::BoxCollider>();
        floor->SetCenter({0, -0.5f, 0});
        floor->SetSize({40, 1, 80});
    }
    ~HeroWorld() { Joystick::ResetForTests(); }

    CameraController* MakeCamera(const std::function<void(CameraController&)>& configure = {}) {
        engine::GameObject* o = engine::GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->SetActive(false);
        o->AddComponent<engine::Camera>();
        auto* c = o->AddComponent<CameraController>();
        for (CameraOffsets* offsets : {&c->comboLevelOffsets, &c->executeLevelOffsets}) {
            offsets->drawingPosition = {0, 10, -8};
            offsets->drawingRotation = {45, 0, 0};
            offsets->movingOffset = {0, 6, -6};
            offsets->movingRotation = {35, 0, 0};
            offsets->zOffsetAfterInput = 2;
        }
        c->playerForwardOffset = 2;
        c->executionFarOffset = {3, 2, -3};
        c->executionCloseOffset = {1, 1, -1.5f};
        c->executionRotation = {20, 330, 0};
        c->executionMiddlePoint = 0.5f;
        c->timeScaleAfterMinigame = 0.25f;
        c->delayAfterMinigame = 0.5f;
        c->positionTweenSpeed = 5;
        c->rotationTweenSpeed = 5;
        if (configure) configure(*c);
        o->SetActive(true);
        return c;
    }

    // The real hero template, standing at `at` on the floor, set up as a level's settings would.
    Player* MakeHero(LevelType type = LevelType::Execute, bool drawControls = false,
                     const engine::Vector3& at = {0, 0, -10}) {
        engine::GameObject* o =
            engine::Instantiate(library.LoadTemplate("templates/level/Player.json"), at, engine::Quaternion::identity);
        Player* hero = o->GetComponent<Player>();
        hero->LevelType = type;
        hero->UseDrawControls = drawControls;
        return hero;
    }

    // Steps until the hero has touched the floor.
    void Land(Player& hero) {
        for (int i = 0; i < 60 && !hero.IsOnGround; ++i) Frames(1);
        ASSERT_TRUE(hero.IsOnGround) << "the hero never landed";
    }

    engine::GameObject* ground = nullptr;
};

}  // namespace test
