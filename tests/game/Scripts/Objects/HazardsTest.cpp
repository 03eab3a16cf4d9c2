// The hazards on their own: a sliding blade's ends, a standing one, a train's direction of travel, a
// flamethrower's cycle with and without its warning, and a falling block touched more than once.

#include "HeroTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/Scripts/Objects/DeathObstacle.h"
#include "game/Scripts/Objects/FallingBlock.h"
#include "game/Scripts/Objects/Flamethrower.h"
#include "game/Scripts/Objects/TrainManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Vector3;

// Steps each hazard frame by frame and checks the state it shows between frames. Obstacles are
// judged by their position and by the direction in which they would throw the hero, the
// flamethrower by when it fires and which material its renderer wears. Each world is created
// before its objects and lives for one test or one case, so no timers or objects carry over.
TEST(DeathObstacle, SlidesToEachEndExactlyAndTurnsThereAStandingOneNeverMoves) {
    test::FlowWorld w;
    engine::GameObject* blade = engine::GameObject::Create("Blade");
    blade->GetTransform().SetPosition({-2, 0, 0});
    engine::GameObject* end = engine::GameObject::Create("End");
    end->GetTransform().SetPosition({2, 0, 0});
    auto* sliding = blade->AddComponent<DeathObstacle>();
    sliding->movementSpeed = 0.7f;  // not a whole number of frames per run
    sliding->endPoint = &end->GetTransform();
    auto* standing = engine::GameObject::Create("Spikes")->AddComponent<DeathObstacle>();
    standing->GetTransform().SetPosition({0, 0, 5});
    bool atEnd = false, backAtStart = false;
    // Zero lies between the two ends, so these start inside the allowed range and can only widen
    // to positions the blade really took.
    float lowest = 0, highest = 0;
    // The frames must be enough for a full run there and back, as both ends are checked
    // afterwards.
    for (int f = 0; f < 240; ++f) {
        w.Frames(1);
        float x = blade->GetTransform().Position().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // An exact comparison on purpose: a blade that turned just short of the end or just past
        // it would slip through a tolerance.
        atEnd = atEnd || x == 2.0f;
        // The blade begins at -2, so being there counts only once the far end has been reached.
        backAtStart = backAtStart || (atEnd && x == -2.0f);
        // The standing obstacle has no end point and nothing moves it, so it has no direction to
        // throw in.
        EXPECT_EQ(standing->HitDirection(), Vector3::zero);
    }
    EXPECT_TRUE(atEnd) << "the lerp value is clamped, so the end is reached exactly";
    EXPECT_TRUE(backAtStart);
    EXPECT_GE(lowest, -2.0f);
    EXPECT_LE(highest, 2.0f);
    test::ExpectNear(standing->GetTransform().Position(), {0, 0, 5});
}

// A train's manager moves it; whichever of the two updates first in a frame, the obstacle throws the hero
// the way the train goes, read where the hero meets it: between frames.
TEST(DeathObstacle, AnObstacleMovedByAnotherBehaviourThrowsTheWayItTravels) {
    for (bool managerFirst : {true, false}) {
        SCOPED_TRACE(managerFirst ? "manager made first" : "obstacle made first");
        test::FlowWorld w;
        engine::GameObject* track = engine::GameObject::Create("Track");
        engine::GameObject* train = engine::GameObject::Create("Train");
        train->GetTransform().SetParent(&track->GetTransform(), false);
        engine::GameObject* despawn = engine::GameObject::Create("Despawn");
        despawn->GetTransform().SetParent(&track->GetTransform(), false);
        despawn->GetTransform().SetLocalPosition({0, 0, 100});
        // Called either before or after the obstacle is added, so the order in which the two
        // components are created is the only difference between the cases.
        auto addManager = [&] {
            auto* manager = track->AddComponent<TrainManager>();
            manager->train = &train->GetTransform();
            manager->despawnPoint = &despawn->GetTransform();
        };
        if (managerFirst) addManager();
        auto* obstacle = train->AddComponent<DeathObstacle>();
        if (!managerFirst) addManager();
        // This frame goes unchecked: the direction comes from travel, so the train is given one
        // frame of movement first.
        w.Frames(1);
        for (int f = 0; f < 5; ++f) {
            w.Frames(1);
            // Forward has length one, so the direction must be normalised and not merely the
            // distance moved in a frame.
            test::ExpectNear(obstacle->HitDirection(), train->GetTransform().Forward());
        }
    }
}

TEST(Flamethrower, FiresAfterItsCooldownWithTheWarningBlinkOrWithoutAndTheMaterialUntouched) {
    struct Case {
        float warning;
        bool blinks;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.warning);
        test::HeroWorld w;
        engine::GameObject* o = engine::GameObject::Create("Flamethrower");
        // Kept inactive while it is put together, so that the flamethrower wakes with its
        // collider, renderer, timings and materials in place.
        o->SetActive(false);
        auto* area = o->AddComponent<engine::BoxCollider>();
        area->SetTrigger(true);
        area->SetEnabled(false);
        o->AddComponent<engine::MeshFilter>();
        auto* look = o->AddComponent<engine::MeshRenderer>();
        auto original = engine::Material::Create(engine::Shader::Lit(), engine::Color::white, "Body");
        look->SetSharedMaterial(original);
        auto* flame = o->AddComponent<Flamethrower>();
        flame->cooldownTime = 1.0f;
        flame->fireTime = 0.5f;
        flame->warningTime = c.warning;
        flame->warningFlashDelay = 0.25f;
        // Both warning materials are objects distinct from the original, so comparing the
        // renderer's material with the original is enough to notice a blink.
        flame->warningMat1 = engine::Material::Create(engine::Shader::Unlit(), engine::Color::red, "Warning 1");
        flame->warningMat2 = engine::Material::Create(engine::Shader::Unlit(), engine::Color::yellow, "Warning 2");
        o->SetActive(true);
        bool changed = false;
        int firedAt = -1;
        // Ends at the first firing frame. If none comes within 90 frames, firedAt stays -1 and
        // fails the timing check.
        for (int f = 1; f <= 90 && firedAt < 0; ++f) {
            w.Frames(1);
            changed = changed || look->SharedMaterial() != original;
            if (flame->IsFiring()) firedAt = f;
        }
        // One second is about 60 frames. The half-second warning must lie inside it: added on top
        // it would put the shot near frame 91, far outside the tolerance of 2.
        EXPECT_NEAR(firedAt, 61, 2) << "the cooldown, its warning included";
        EXPECT_EQ(changed, c.blinks);
        EXPECT_EQ(look->SharedMaterial(), original) << "firing restores the body's own look";
        // Just longer than the fire time of 0.5 s and well short of another one-second cooldown,
        // so the flame must be out and the next one cannot have begun.
        w.Seconds(0.55f);
        EXPECT_FALSE(flame->IsFiring());
    }
}

}  // namespace
