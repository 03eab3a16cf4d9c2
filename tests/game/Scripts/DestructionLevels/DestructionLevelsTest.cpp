// The destruction levels' pieces on their own: the arc solver, the shot gate, the goal test and the bar,
// the level records, the orbit camera's freeze and resume, explosives and their chains, the sound pool.

#include "../ScriptsUiWorld.h"

#include "game/Scripts/Data/DestructionLevelData.h"
#include "game/Scripts/DestructionLevels/CameraController.h"
#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/Explosive.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/Scripts/DestructionLevels/Helicopter.h"
#include "game/Scripts/DestructionLevels/SoundManager.h"
#include "game/Scripts/DestructionLevels/WeaponManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ContentError.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using DestructionLevel::Demo_Weapon;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

namespace {

// Compares each component within 0.001 and reports all that differ, since the expectations do not
// stop the test.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

TEST(BallisticArc, LowAndHighSolutionsAndTheirBlend) {
    // At this speed the target, about 18.03 away and 2 higher, can be hit at roughly 20 or 76
    // degrees.
    const float v = 20.0f, g = 9.81f;
    const Vector3 from{0, 1, 0}, to{15, 3, 10};
    auto [low, high] = Demo_Weapon::SolveBallisticArc(from, v, to, g);
    // Both launch at speed v and pass through the target.
    for (const Vector3& s : {low, high}) {
        EXPECT_NEAR(s.Magnitude(), v, 1e-3f);
        // Checks the flight itself rather than a stored answer: the flight time is the horizontal
        // distance over the horizontal speed, and the height at that time must be the target's 3.
        // The ratio x / z must be 15 / 10 = 1.5, so the shot also heads the right way.
        const float horizontal = std::sqrt(15.0f * 15.0f + 10.0f * 10.0f);
        const float t = horizontal / std::sqrt(s.x * s.x + s.z * s.z);
        EXPECT_NEAR(from.y + s.y * t - 0.5f * g * t * t, to.y, 1e-2f);
        EXPECT_NEAR(s.x / s.z, 1.5f, 1e-4f);
    }
    // The checks above hold for both arcs, so they would not notice the two being swapped; this
    // one does.
    EXPECT_LT(low.y, high.y);

    // The weapon's blend by throwingAngle, clamped to [0, 1].
    engine::World world;
    engine::Physics* physics = world.AddSubsystem<engine::Physics>();
    // Gravity points down in the world, while the solver takes its size as a positive number. Both
    // must use the same g, or the weapon's arc would not match the solved ones.
    physics->SetGravity({0, -g, 0});
    engine::GameObject* o = engine::GameObject::Create("Weapon");
    o->SetActive(false);
    auto* weapon = o->AddComponent<Demo_Weapon>();
    weapon->throwingForce = v;
    weapon->GetTransform().SetPosition(from);
    weapon->targetPos = to;
    struct Case {
        float angle;
        Vector3 expect;
    };
    // The blend is linear between the two velocities, so 0.5 gives their mean, which is slower
    // than the full speed of 20. The angles -3 and 7 lie outside the range and must give the pure
    // low and high arcs.
    for (Case c : {Case{0.0f, low}, Case{1.0f, high}, Case{0.5f, (low + high) * 0.5f}, Case{-3.0f, low},
                   Case{7.0f, high}}) {
        SCOPED_TRACE(c.angle);
        weapon->throwingAngle = c.angle;
        ExpectNear(weapon->ArcVelocity(), c.expect, "launch velocity");
    }
}

// On level ground a speed of 5 reaches about 25 / 9.81 = 2.5, far short of 100. A speed of 12
// rises up to 144 / 19.62 = 7.3, so the point 4 above can be reached.
TEST(BallisticArc, OutOfReachAndStraightAbove) {
    // Too far for the speed: both zero, the projectile only falls.
    auto [low, high] = Demo_Weapon::SolveBallisticArc({0, 0, 0}, 5.0f, {100, 0, 0}, 9.81f);
    EXPECT_EQ(low, Vector3::zero);
    EXPECT_EQ(high, Vector3::zero);
    // Straight above and reachable: both angles are 90 degrees, so the low one points up at full speed and
    // the high one stays zero.
    auto [up, none] = Demo_Weapon::SolveBallisticArc({0, 0, 0}, 12.0f, {0, 4, 0}, 9.81f);
    ExpectNear(up, Vector3{0, 12, 0}, "straight up");
    EXPECT_EQ(none, Vector3::zero);
}

namespace {

// A destruction level's flow without its scene: a weapon holder with one child per weapon, one or two
// buildings that never load, and the records given.
struct Flow {
    // Declared first so that its world exists before the constructor body creates objects in it,
    // and is destroyed after the other members. The raw pointers below refer to objects of this
    // world.
    test::ScriptsUiWorld scene;
    DestructionLevel::GameManager* game = nullptr;
    engine::Slider* bar = nullptr;
    std::vector<Shardwell::VoxelObject*> buildings;
    engine::GameObject* holder = nullptr;

    // The defaults give one building, four weapon children, weapon 1, three shots and a goal of
    // 70. The goal is a percentage, while buildings report fractions, so 0.7 is the report that
    // meets it.
    explicit Flow(int buildingCount = 1, int weaponChildren = 4, int weapon = 1, int ammo = 3, float goal = 70) {
        auto data = std::make_shared<DestructionLevelData>();
        data->levels.push_back({0, goal, DestructionLevel::WeaponType(weapon), {}, ammo});
        holder = engine::GameObject::Create("Weapons");
        holder->AddComponent<DestructionLevel::WeaponManager>();
        // The children start inactive, so a test can tell which one the flow switched on.
        for (int i = 0; i < weaponChildren; ++i)
            engine::GameObject::Create("Weapon " + std::to_string(i), &holder->GetTransform())->SetActive(false);
        for (int i = 0; i < buildingCount; ++i) {
            engine::GameObject* b = engine::GameObject::Create("Building " + std::to_string(i));
            auto* v = b->AddComponent<Shardwell::VoxelObject>();
            v->notBuildOnStart = true;
            buildings.push_back(v);
        }
        engine::GameObject* barObject = engine::GameObject::Create("Bar", &scene.canvas->GetTransform());
        barObject->AddComponent<engine::UiRect>();
        bar = barObject->AddComponent<engine::Slider>();
        engine::GameObject* o = engine::GameObject::Create("Flow");
        // The flow is created last and kept inactive while its fields are set, so that it wakes
        // with its records, bar and delays in place and with the holder and buildings already in
        // the scene.
        o->SetActive(false);
        game = o->AddComponent<DestructionLevel::GameManager>();
        game->levelData = engine::AssetRef<DestructionLevelData>(data, "records/Levels.json");
        game->destructionProgressBar = bar;
        // The two delays differ, and the tests' waits are measured against them: 1 second to the
        // win panel, 2 to the fail panel.
        game->winScreenDelay = 1.0f;
        game->failScreenDelay = 2.0f;
        o->SetActive(true);
    }
    // Steps whole frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 1.9 seconds
    // gives 114 frames even if the product falls just below 114.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) scene.world.Step(1.0f / 60.0f);
    }
    // Starts the level as a player would: after one frame, a press held for 12 frames, then the
    // release and 6 frames for the flow to react. Tests that need the level running call this
    // first.
    void Start() {
        scene.world.Step(1.0f / 60.0f);
        engine::Input::InjectPointerDown({10, 10});
        Seconds(0.2f);
        engine::Input::InjectPointerUp({10, 10});
        Seconds(0.1f);
    }
};

}  // namespace

TEST(DestructionFlow, TheShotGateSpendsTheLastShotAndThenRefuses) {
    Flow flow;
    EXPECT_FALSE(flow.game->WeaponFired());  // before the start: no shots yet
    flow.Start();
    ASSERT_TRUE(flow.game->Started());
    EXPECT_EQ(StateManager::currentState, State::Game);
    // The default weapon is 1, so the child at index 1 is active and its neighbour is not.
    EXPECT_TRUE(flow.holder->GetTransform().GetChild(1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(flow.holder->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_EQ(flow.game->Ammo, 3);
    EXPECT_TRUE(flow.game->WeaponFired());
    EXPECT_TRUE(flow.game->WeaponFired());
    EXPECT_TRUE(flow.game->WeaponFired());
    EXPECT_EQ(flow.game->Ammo, 0);
    // With no shots left the call is refused and the count stays at 0 instead of going negative.
    EXPECT_FALSE(flow.game->WeaponFired());
    EXPECT_EQ(flow.game->Ammo, 0);
    // The fail wait started with the third shot.
    flow.Seconds(1.9f);
    EXPECT_EQ(StateManager::currentState, State::Game);
    // Together 1.9 + 0.2 = 2.1 seconds, just past the fail delay of 2, so the wait is bracketed
    // from both sides.
    flow.Seconds(0.2f);
    EXPECT_EQ(StateManager::currentState, State::Revive);
}

// The win and the bar follow different rules. One building at the goal wins the level, while the
// bar shows 1 minus the average over the buildings divided by the goal. Reports of 0.8 and 0 win
// at a goal of 0.7, yet their average of 0.4 leaves the bar at about 0.43; 0.6 and 0.6 do not win,
// though the bar is down to about 0.14.
TEST(DestructionFlow, TheGoalTestAndTheBar) {
    struct Case {
        const char* name;
        std::vector<float> reports;  // building 0, then building 1, ...
        bool won;
        float bar;
    };
    const Case cases[] = {
        {"80 % and 0 % against 70 %", {0.8f, 0.0f}, true, 1.0f - 0.4f / 0.7f},
        {"0 % and 0 %", {0.0f, 0.0f}, false, 1.0f},
        {"exactly the goal", {0.7f, 0.0f}, true, 1.0f - 0.35f / 0.7f},
        {"both below", {0.6f, 0.6f}, false, 1.0f - 0.6f / 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A win moves the level counter from 1 to 2, so it must go back before each case for the
        // count below to hold.
        LevelManager::ResetForTests();
        Flow flow(2);
        flow.Start();
        for (size_t i = 0; i < c.reports.size(); ++i)
            flow.game->UpdateDestructionPercentage(c.reports[i], flow.buildings[i]);
        EXPECT_EQ(flow.game->Completed(), c.won);
        EXPECT_NEAR(flow.bar->Value(), std::clamp(c.bar, 0.0f, 1.0f), 1e-5f);
        EXPECT_EQ(LevelManager::CurrentDestructionLevel(), c.won ? 2 : 1);
        if (c.won) {
            // Later reports change nothing; the win panel follows its delay.
            const float shown = flow.bar->Value();
            // A report of 0.1 would raise the bar again if it still counted, and 0.95 would win a
            // second time and move the level counter to 3.
            flow.game->UpdateDestructionPercentage(0.1f, flow.buildings[0]);
            flow.game->UpdateDestructionPercentage(0.95f, flow.buildings[1]);
            EXPECT_EQ(flow.bar->Value(), shown);
            EXPECT_EQ(LevelManager::CurrentDestructionLevel(), 2);
            // Just past the win delay of 1 second.
            flow.Seconds(1.1f);
            EXPECT_EQ(StateManager::currentState, State::EndGame);
        }
    }
}

// The last shot's blast wins within the fail wait: the win panel comes, the fail panel never.
TEST(DestructionFlow, AWinDuringTheFailWaitKeepsTheFailPanelAway) {
    // One building, four weapon children, weapon 1 and a single shot, so the first shot also
    // starts the fail wait.
    Flow flow(1, 4, 1, 1);
    flow.Start();
    EXPECT_TRUE(flow.game->WeaponFired());
    flow.Seconds(0.5f);
    flow.game->UpdateDestructionPercentage(0.75f, flow.buildings[0]);
    // Long enough for both waits to run out: the win panel was due 1 second after the report, the
    // fail panel 1.5 seconds after it. A fail wait that was still running would have replaced the
    // end state by now.
    flow.Seconds(3.0f);
    EXPECT_EQ(StateManager::currentState, State::EndGame);
}

// Before the start there is no goal: a building's report (an explosive prop going off at creation) does not
// win the level.
TEST(DestructionFlow, ReportsBeforeTheStartDoNotWin) {
    Flow flow;
    flow.scene.world.Step(1.0f / 60.0f);
    // Against a goal still at 0, even 20 % would count as reached, so this small report is enough
    // to show the mistake.
    flow.game->UpdateDestructionPercentage(0.2f, flow.buildings[0]);
    EXPECT_FALSE(flow.game->Completed());
}

// Built by hand rather than with Flow, which always creates a weapon holder. Here a child count of
// -1 stands for no holder at all, and two children leave weapon 3 without one.
TEST(DestructionFlow, ASceneThatCannotStartItsWeaponIsSaidAndNeverStarts) {
    struct Case {
        const char* name;
        int weaponChildren;
        int weapon;
        const char* error;
    };
    for (Case c : {Case{"no child at the weapon's index", 2, 3, "the level's 'weapon' 3 has no child under WeaponManager"},
                   Case{"no weapon holder", -1, 0, "the scene has no WeaponManager"}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        test::ScriptsUiWorld scene;
        auto data = std::make_shared<DestructionLevelData>();
        data->levels.push_back({0, 50, DestructionLevel::WeaponType(c.weapon), {}, 3});
        if (c.weaponChildren >= 0) {
            engine::GameObject* holder = engine::GameObject::Create("Weapons");
            holder->AddComponent<DestructionLevel::WeaponManager>();
            for (int i = 0; i < c.weaponChildren; ++i)
                engine::GameObject::Create("W", &holder->GetTransform());
        }
        engine::GameObject* o = engine::GameObject::Create("Flow");
        o->SetActive(false);
        auto* game = o->AddComponent<DestructionLevel::GameManager>();
        game->levelData = engine::AssetRef<DestructionLevelData>(data, "records/Levels.json");
        o->SetActive(true);
        // Both errors are expected as soon as the object is activated, before any frame runs. The
        // second check makes sure the log also names the component and its object.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DestructionLevel.GameManager on 'Flow'"));
        engine::Input::InjectPointerDown({10, 10});
        // The press is held for 120 frames, 2 seconds, far longer than the tap that starts a
        // working flow.
        for (int i = 0; i < 120; ++i) scene.world.Step(1.0f / 60.0f);
        EXPECT_FALSE(game->Started());
    }
}

// Counter n picks record (n - 1) mod 5. The records open scenes 3 to 7, so counter 6 wraps to the
// first with scene 3, and counter 12 gives record 11 mod 5 = 1 with scene 4.
TEST(DestructionLevelData, RecordsRepeatFromTheFirstPastTheEnd) {
    LevelManager::ResetForTests();
    DestructionLevelData data;
    for (int i = 0; i < 5; ++i) data.levels.push_back({i + 3, 50, DestructionLevel::WeaponType::ROCKET_LAUNCHER, {}, 4});
    struct Case {
        int counter;
        int scene;
    };
    for (Case c : {Case{1, 3}, Case{5, 7}, Case{6, 3}, Case{12, 4}}) {
        LevelManager::CurrentDestructionLevel() = c.counter;
        EXPECT_EQ(data.GetCurrentLevel().sceneNumberToLoad, c.scene) << "counter " << c.counter;
    }
    // The counter is static and would otherwise stay at 12 for whatever test runs next.
    LevelManager::ResetForTests();
}

TEST(DestructionLevelData, AnEmptyListIsAContentError) {
    engine::World world;
    engine::ComponentRegistry registry;
    test::RegisterEverything(registry);
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "records");
    std::ofstream(folder / "records/Levels.json") << R"({"type": "DestructionLevelData", "fields": {"levels": []}})";
    engine::ContentLibrary library(registry, folder.Path());
    std::string error;
    try {
        library.Load<DestructionLevelData>("records/Levels.json").Shared();
    } catch (const engine::ContentError& e) {
        error = e.what();
    }
    // The whole message is compared, so a load that raises no error fails here too, with an empty
    // string.
    EXPECT_EQ(error, "records/Levels.json: field 'levels': must hold at least one level");
}

TEST(OrbitCamera, FreezeResumeAndAStoppedClock) {
    test::ScriptsUiWorld scene;
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* orbit = rig->AddComponent<DestructionLevel::CameraController>();
    // At 10 degrees a second, one second of turning gives a yaw of 10. The tolerance of 0.3 allows
    // for nearly two frames of turning, at about 0.17 degrees each.
    orbit->rotationSpeed = 10.0f;
    orbit->resumeRotationDelay = 1.0f;
    auto yaw = [&] { return rig->GetTransform().Rotation().EulerAngles().y; };
    auto step = [&](float seconds) {
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) scene.world.Step(1.0f / 60.0f);
    };
    step(1.0f);
    EXPECT_NEAR(yaw(), 10.0f, 0.3f);
    orbit->StopRotation();
    step(2.0f);
    EXPECT_NEAR(yaw(), 10.0f, 0.3f);
    orbit->ResumeRotation();
    // Still inside the resume delay of 1 second, so the yaw must not have moved.
    step(0.9f);
    EXPECT_NEAR(yaw(), 10.0f, 0.3f);
    // A second aim within the delay: the resume counts from its release.
    orbit->StopRotation();
    step(0.5f);
    orbit->ResumeRotation();
    // By now 2.3 seconds have passed since the first release. Had its delay gone on counting, the
    // camera would have started to turn again.
    step(0.9f);
    EXPECT_NEAR(yaw(), 10.0f, 0.3f);
    // This makes 0.9 + 1.1 = 2 seconds since the second release: 1 of delay and 1 of turning,
    // which adds 10 degrees.
    step(1.1f);
    EXPECT_NEAR(yaw(), 20.0f, 0.5f);
    engine::Time::timeScale = 0.0f;
    step(1.0f);
    EXPECT_NEAR(yaw(), 20.0f, 0.5f);
    // The time scale is static, so it is put back for the tests that follow.
    engine::Time::timeScale = 1.0f;
}

TEST(Helicopter, OnlyTheGameStatePlacesIt) {
    test::ScriptsUiWorld scene;
    engine::GameObject* o = engine::GameObject::Create("Helicopter");
    o->GetTransform().SetLocalPosition({1, 5, 1});
    auto* h = o->AddComponent<Helicopter>();
    h->positionOnGameStart = {4, 8, 4};
    scene.world.Step(1.0f / 60.0f);
    // A change to another state comes first, to show that the helicopter waits for the game state
    // and does not react to just any change.
    StateManager::SetState(State::EndGame);
    EXPECT_FALSE(h->GameStarted());
    StateManager::SetState(State::Game);
    EXPECT_TRUE(h->GameStarted());
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{4, 8, 4}));
}

namespace {

struct Blast {
    engine::World world;
    Blast() {
        world.AddSubsystem<engine::Physics>();
    }
    // Creates a small sphere of radius 0.2 that carries an explosive. Gravity is off for the body,
    // so it stays where it was put and the distances in a test remain exact. The radius argument
    // is the reach of the blast, not the size of the sphere.
    DestructionLevel::Explosive* Explosive(const std::string& name, const Vector3& at, float radius) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* e = o->AddComponent<DestructionLevel::Explosive>();
        e->radius = radius;
        e->force = 10.0f;
        e->overrideMax = -1.0f;
        return e;
    }
};

}  // namespace

TEST(Explosive, ChainsSetEachOtherOffOnceAndPushBodies) {
    Blast b;
    // First and Second are 2 apart and each reaches 3, so the chain leads back from Second to
    // First. Each must go off once only, or the two would set each other off without end. Far is
    // 18 or more from both and stays whole.
    auto* first = b.Explosive("First", {0, 0, 0}, 3.0f);
    auto* second = b.Explosive("Second", {2, 0, 0}, 3.0f);
    auto* far = b.Explosive("Far", {20, 0, 0}, 3.0f);
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    // The crate is 2 from First and about 2.83 from Second, so it is in reach of both blasts, and
    // both push it towards +z.
    crate->GetTransform().SetPosition({0, 0, 2});
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    b.world.Step(1.0f / 60.0f);
    first->Explode();
    // No frame runs between the call and these checks, so the chain must be complete when Explode
    // returns. The objects themselves are gone after the next step.
    EXPECT_TRUE(first->Exploded());
    EXPECT_TRUE(second->Exploded());
    EXPECT_FALSE(far->Exploded());
    b.world.Step(1.0f / 60.0f);
    EXPECT_EQ(engine::GameObject::Find("First"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Far"), nullptr);
    // Pushed away from the first blast (and the second), along +z mostly.
    EXPECT_GT(body->Velocity().z, 0.0f);
}

TEST(Explosive, ContactFreezesItsBodyAndOnlyTheOptionSetsItOff) {
    for (bool onContact : {false, true}) {
        SCOPED_TRACE(onContact);
        Blast b;
        // The fixture's explosives float, so this test gives the world gravity and turns it back
        // on for the shell.
        b.world.GetSubsystem<engine::Physics>()->SetGravity({0, -9.81f, 0});
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        // The ground is 1 thick and centred at -0.5, so its top is at 0. The shell's underside
        // starts at 0.8 and lands after about 0.4 seconds, well within the 120 frames allowed
        // below.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
        auto* e = b.Explosive("Shell", {0, 1, 0}, 1.0f);
        e->explodeOnCollision = onContact;
        e->GetComponent<engine::Rigidbody>()->SetUseGravity(true);
        // A reference that reads as null once the explosive has been destroyed; the plain pointer
        // would be left dangling.
        engine::Ref<DestructionLevel::Explosive> shell(e);
        // An explosive that went off is removed with its object at the end of that frame.
        auto gone = [&] { return !shell.Get() || shell->Exploded(); };
        for (int i = 0; i < 120 && !gone(); ++i) b.world.Step(1.0f / 60.0f);
        EXPECT_EQ(gone(), onContact);
        if (!onContact) {
            // The shell has landed without going off, so its body must be frozen in every
            // direction.
            EXPECT_EQ(shell->GetComponent<engine::Rigidbody>()->Constraints(), engine::RigidbodyConstraints::FreezeAll);
        }
    }
}

TEST(SoundPool, PlaysStopsAndAnswersByName) {
    test::ScriptsUiWorld scene;
    engine::GameObject* o = engine::GameObject::Create("Pool");
    auto* pool = o->AddComponent<Shardwell::SoundManager>();
    Shardwell::Sound boom;
    boom.name = "Boom";
    // Two seconds of silence in one channel at 44100 samples a second; the end of this test
    // depends on that length.
    std::vector<float> samples(44100 * 2, 0.0f);
    boom.clip = SoundClip(std::make_shared<engine::AudioClip>("boom", 44100, 1, samples));
    // A copy under another name, with the same clip.
    Shardwell::Sound other = boom;
    other.name = "Other";
    pool->sounds = {boom, other};
    scene.world.Step(1.0f / 60.0f);
    EXPECT_EQ(Shardwell::SoundManager::instance.Get(), pool);

    // Two plays under the same name and owner run side by side, each on a child object of its own.
    // With false as the third argument, a play is skipped while one is still running, so the count
    // stays at 2.
    pool->Play("Boom", "a");
    pool->Play("Boom", "a");
    EXPECT_EQ(o->GetTransform().ChildCount(), 2);
    pool->Play("Boom", "a", false);  // one still runs
    EXPECT_EQ(o->GetTransform().ChildCount(), 2);
    EXPECT_TRUE(pool->IsPlaying("Boom"));
    // The second argument says who asked for the sound; a stop from anyone else leaves it running.
    pool->Stop("Boom", "someone else");
    EXPECT_TRUE(pool->IsPlaying("Boom"));
    {
        engine::LogCapture log;
        // The unknown name makes the answer false although "Boom" is playing, and it is logged as
        // a warning. With two known names, one of them playing is enough, as the check after this
        // block shows.
        EXPECT_FALSE(pool->IsPlayingArray({"Missing", "Boom"}));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound whit name Missing not found!"));
    }
    EXPECT_TRUE(pool->IsPlayingArray({"Other", "Boom"}));
    // Both plays of "Boom" belong to "a", and this one call ends them.
    pool->Stop("Boom", "a");
    EXPECT_FALSE(pool->IsPlaying("Boom"));

    pool->Play("Other", "b");
    // About 2.05 seconds, a little past the end of the clip, and the sound must still count as
    // playing. Ten more frames bring it to about 2.2 seconds, and by then it must have ended by
    // itself.
    for (int i = 0; i < int(2.05f * 60); ++i) scene.world.Step(1.0f / 60.0f);
    EXPECT_TRUE(pool->IsPlaying("Other"));
    for (int i = 0; i < 10; ++i) scene.world.Step(1.0f / 60.0f);
    EXPECT_FALSE(pool->IsPlaying("Other"));
}
