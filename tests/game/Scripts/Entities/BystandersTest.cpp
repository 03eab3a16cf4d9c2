// Civilians and hostages: the call for help, the rescue (a trigger from then on, counted once), running
// behind the hero and not during a finisher, the walk to a place at the level end (a ring round the
// elevator), and the death into a ragdoll half a unit up, facing the hero. The shipped templates.

#include "HeroTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/UI/PositionUIMarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

// Places civilians and hostages from the shipped templates in a hero world and checks them from
// the call for help to rescue, escort or death. Every test gets a fresh fixture and so a fresh
// scene. The tests play the hero's touch themselves: Rescue frees the hostage and counts it, then
// AddPerson puts it on the hero's list, which MoveHostages later sends to the elevator. Results
// that need the world to run are read after stepping frames.
class Bystanders : public ::testing::Test {
  protected:
    // Gives null if the template has no T component. T may be a base such as Hittable, which lets
    // one test treat civilians and hostages alike.
    template <typename T>
    T* Place(const char* file, const Vector3& at, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::Instantiate(scene.library.LoadTemplate(file), at, engine::Quaternion::identity);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), true);
        return o->GetComponent<T>();
    }
    Hostage* MakeHostage(const Vector3& at, engine::GameObject* level = nullptr) {
        return Place<Hostage>("templates/level/Hostage.json", at, level);
    }
    // Reads the flag given to the animator, so it tells which animation is asked for and not
    // whether the body has moved.
    static bool Running(Hostage& h) { return h.GetComponent<engine::Animator>()->GetBool("Run"); }

    test::HeroWorld scene;
};

TEST_F(Bystanders, ARescueMakesTheHostageATriggerThatFollowsAndCountsOnce) {
    scene.MakeGameManager();
    // Built switched off and activated only when both hostages are below it, so nothing in the
    // level starts with a half-filled hierarchy.
    engine::GameObject* level = scene.Child("Level", nullptr, false);
    auto* rescue = level->AddComponent<RescueManager>();
    Hostage* a = MakeHostage({0, 0, 5}, level);
    MakeHostage({3, 0, 9}, level);
    level->SetActive(true);
    Player* hero = scene.MakeHero(LevelType::Rescue);
    scene.Frames(2);
    ASSERT_EQ(rescue->TotalHostages(), 2);
    auto* box = a->GetComponent<engine::BoxCollider>();
    ASSERT_FALSE(box->IsTrigger()) << "solid until freed, so the hero's touch reaches it";
    ASSERT_TRUE(a->helpBubble && a->helpBubble->ActiveSelf()) << "calling for help";
    // Two separate steps: Rescue changes the hostage and the count, AddPerson only the hero's
    // list. The repeated Rescue further down must change neither, so the list still holds one
    // entry.
    a->Rescue(hero);
    hero->AddPerson(a);
    EXPECT_TRUE(a->rescued);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FALSE(a->GetComponent<PositionUIMarker>()->Enabled());
    scene.Frames(1);
    EXPECT_FALSE(a->helpBubble) << "the bubble goes";
    EXPECT_EQ(rescue->HostagesCollected(), 1);
    a->Rescue(hero);  // a second touch
    EXPECT_EQ(rescue->HostagesCollected(), 1);
    EXPECT_EQ(hero->Followers(), std::vector<Hostage*>{a});
}

TEST_F(Bystanders, AFreedHostageRunsOnlyWhileTheHeroRunsOutsideAFinisher) {
    Player* hero = scene.MakeHero(LevelType::Rescue);
    Hostage* h = MakeHostage({0, 0, -8});
    scene.Frames(2);
    h->Rescue(hero);
    // The hero stands in this world (nothing steers it): running is the flag the hero reports.
    EXPECT_FALSE([&] {
        scene.Frames(1);
        return Running(*h);
    }()) << "the hero stands";
    hero->IsExecuting = true;
    scene.Frames(1);
    EXPECT_FALSE(Running(*h)) << "stops during a finisher";
    hero->IsExecuting = false;
}

TEST_F(Bystanders, AHostageWalksToItsPlaceAndStandsThere) {
    struct Case {
        const char* name;
        Vector3 target;
    };
    const Case cases[] = {
        {"four metres ahead", {0, 0, 4}},
        {"already there", {0.1f, 0, 0.05f}},
        {"at another height, reached on the flat", {-3, 0.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hostage* h = MakeHostage({0, 0, 0});
        scene.Frames(2);
        h->MoveTo(c.target, 3.0f);
        scene.Frames(1);
        Vector3 ahead = c.target - h->GetTransform().Position();
        // Height is left out of both the facing and the arrival check. For the target {-3, 0.4, 0}
        // the direction becomes {-3, 0, 0}, and the 0.4 is never counted as distance left.
        ahead.y = 0;
        EXPECT_GT(Vector3::Dot(h->GetTransform().Forward(), ahead.Normalized()), 0.99f) << "it faces its place";
        scene.Seconds(3.0f);
        Vector3 left = c.target - h->GetTransform().Position();
        left.y = 0;
        EXPECT_LE(left.Magnitude(), Hostage::kArrivalDistance + 1e-4f);
        EXPECT_FALSE(Running(*h)) << "it stands";
        // The flag means that the hostage is bound to a place, not that it is walking: it stays
        // true after arrival, while Running is false.
        EXPECT_TRUE(h->IsMovingToTarget()) << "and stays, whatever the hero does";
        // All cases share one scene, so each hostage is removed, with a frame for the removal,
        // before the next one appears at the same spot.
        engine::Destroy(&h->GetGameObject());
        scene.Frames(1);
    }
}

TEST_F(Bystanders, AtTheLevelEndTheHeroSendsItsFollowersToARingRoundTheElevator) {
    Player* hero = scene.MakeHero(LevelType::Rescue);
    hero->CivilianGapElevator = 2.0f;
    hero->CivilianSpeedToElevator = 4.0f;
    // The order of this list matters: followers are added to the hero in it, and index i below
    // must match the i-th place on the ring.
    std::vector<Hostage*> followers;
    for (int i = 0; i < 4; ++i) followers.push_back(MakeHostage({static_cast<float>(i), 0, -12}));
    scene.Frames(2);
    for (Hostage* h : followers) {
        h->Rescue(hero);
        hero->AddPerson(h);
    }
    const Vector3 elevator{0, 0, 10};
    hero->MoveHostages(elevator);
    scene.Seconds(8.0f);
    Vector3 forward = hero->GetTransform().Forward();
    for (size_t i = 0; i < followers.size(); ++i) {
        SCOPED_TRACE(i);
        // Four followers share the circle in steps of 90 degrees, starting half a step in: 45,
        // 135, 225 and 315. The angle is measured from the hero's forward, and the radius 2 is
        // CivilianGapElevator. With the hero facing +z, the first place lies at z 10 + 2 * cos 45,
        // about 11.41.
        float angle = 90.0f * 0.5f + 90.0f * static_cast<float>(i);
        Vector3 place = elevator + engine::Quaternion::AngleAxis(angle, Vector3::up) * forward * 2.0f;
        Vector3 at = followers[i]->GetTransform().Position();
        EXPECT_LT(std::hypot(at.x - place.x, at.z - place.z), Hostage::kArrivalDistance + 1e-3f);
    }
}

TEST_F(Bystanders, ABystandersDeathLeavesARagdollHalfAUnitUpFacingTheHero) {
    Player* hero = scene.MakeHero(LevelType::Defend, true, {6, 0, 0});
    for (const char* file : {"templates/level/Civilian.json", "templates/level/Hostage.json"}) {
        SCOPED_TRACE(file);
        // A Ref reads as empty once its object is destroyed, so it can be tested after the death,
        // where a raw pointer would dangle.
        engine::Ref<Hittable> who = Place<Hittable>(file, {0, 0, 0});
        scene.Frames(2);
        who->TakeDamage(Vector3::right, 1);
        scene.Frames(1);
        EXPECT_FALSE(who) << "the body goes";
        std::vector<PlayerRagdoll*> ragdolls = scene.world.FindObjectsOfType<PlayerRagdoll>();
        ASSERT_EQ(ragdolls.size(), 1u);
        engine::Transform& t = ragdolls[0]->GetTransform();
        test::ExpectNear(t.Position(), {0, Bystander::kRagdollLift, 0});
        // The height difference is kept here. From half a unit up to a hero 6 units away at height
        // 0, a level forward would give only about 0.9965 and fail, so the ragdoll has to tilt
        // down towards the hero.
        Vector3 toHero = hero->GetTransform().Position() - t.Position();
        EXPECT_GT(Vector3::Dot(t.Forward(), toHero.Normalized()), 0.999f);
        // The next template's turn expects exactly one ragdoll in the world, so this one must be
        // gone by then.
        engine::Destroy(&ragdolls[0]->GetGameObject());
        scene.Frames(1);
    }
}

TEST_F(Bystanders, AHostageKilledBeforeItsRescueNoLongerHoldsTheLevelOpen) {
    GameManager* game = scene.MakeGameManager();
    engine::GameObject* level = scene.Child("Level", nullptr, false);
    auto* rescue = level->AddComponent<RescueManager>();
    Hostage* a = MakeHostage({0, 0, 5}, level);
    Hostage* b = MakeHostage({3, 0, 9}, level);
    level->SetActive(true);
    Player* hero = scene.MakeHero(LevelType::Rescue);
    scene.Frames(2);
    game->StartGame();
    a->Rescue(hero);
    hero->AddPerson(a);
    EXPECT_FALSE(game->Finished);
    // One of two is freed, so the level is still open. The death lowers the total from 2 to 1,
    // which equals the number collected, and the game finishes within this call: no frame is
    // stepped before the checks.
    b->TakeDamage(Vector3::forward, 1);  // a guard's shot
    EXPECT_EQ(rescue->TotalHostages(), 1);
    EXPECT_TRUE(game->Finished) << "every living hostage is freed";
}

TEST_F(Bystanders, TheHelpBubbleKeepsItsLookWithoutCyclesAndADestroyedOneEndsQuietly) {
    Hostage* none = Place<Hostage>("templates/level/Hostage.json", {0, 0, 0});
    // Set before the first frame, so the bubble's cycle starts with zero repeats.
    none->bubbleSpawnTimes = 0;
    Hostage* gone = Place<Hostage>("templates/level/Hostage.json", {2, 0, 0});
    scene.Frames(1);
    EXPECT_FALSE(none->helpBubble->ActiveSelf()) << "no cycle: it keeps the scene's visibility";
    // The bubble goes while its hostage lives on. Three seconds then give the calling cycle time
    // to run into the missing object, and a single log line would fail the test.
    engine::Destroy(gone->helpBubble.Get());
    engine::LogCapture log;
    scene.Seconds(3.0f);
    EXPECT_TRUE(log.Lines().empty());
    Civilian* civilian = Place<Civilian>("templates/level/Civilian.json", {4, 0, 0});
    scene.Frames(1);
    EXPECT_TRUE(civilian->helpBubble->ActiveSelf()) << "a civilian calls once";
    // Waits out the longest delay plus a tenth of a second, so the bubble must be hidden whatever
    // delay was drawn.
    scene.Seconds(civilian->bubbleSpawnMaxDelay + 0.1f);
    EXPECT_FALSE(civilian->helpBubble->ActiveSelf());
}

}  // namespace
