#include "PhysicsScene.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace test;

namespace {

using Lines = std::vector<std::string>;

// The layer matrix is reset before and after a test, so that ignored pairs are neither inherited
// nor left behind. The world is a member and exists before SetUp runs.
class Contacts : public ::testing::Test {
  protected:
    void SetUp() override {
        Layers::Reset();
        ContactJournal().clear();
    }
    void TearDown() override { Layers::Reset(); }
    World world;
};

}  // namespace

TEST_F(Contacts, TriggerEnterStayExitForEveryPairKind) {
    struct Case {
        BodyKind triggerBody;
        BodyKind otherBody;
        bool otherIsTrigger;
        bool reports;
    };
    // A trigger pair reports when at least one side has a body, kinematic or dynamic. Whether the
    // other collider is itself a trigger makes no difference.
    const Case cases[] = {
        {BodyKind::None, BodyKind::Dynamic, false, true},
        {BodyKind::None, BodyKind::Kinematic, false, true},
        {BodyKind::Kinematic, BodyKind::None, false, true},
        {BodyKind::Dynamic, BodyKind::None, false, true},
        {BodyKind::None, BodyKind::Kinematic, true, true},  // trigger-trigger, one side with a body
        {BodyKind::Kinematic, BodyKind::Dynamic, true, true},
        {BodyKind::None, BodyKind::None, false, false},  // nothing has a body
        {BodyKind::None, BodyKind::None, true, false},
    };
    for (const Case& c : cases) {
        // A new world per case leaves no colliders of the previous case to pair with. The steps
        // below advance this one and not the fixture's.
        World w;
        ContactJournal().clear();
        BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, c.triggerBody, true, false);
        SphereCollider* visitor = Sphere("Visitor", {-5, 0, 0}, 0.5f, c.otherBody, c.otherIsTrigger, false);
        Listen(zone);
        Listen(visitor);
        // This step runs with the visitor still 5 metres away, so the enter below comes from the
        // move and not from an overlap at the start.
        StepPhysics(w);
        visitor->GetTransform().SetPosition({0, 0, 0});
        // Three steps inside give one enter and two stays. The two steps outside give one exit and
        // then nothing.
        StepPhysics(w, 3);
        visitor->GetTransform().SetPosition({5, 0, 0});
        StepPhysics(w, 2);
        SCOPED_TRACE(std::string(BodyKindName(c.triggerBody)) + " trigger, " + BodyKindName(c.otherBody) +
                     (c.otherIsTrigger ? " trigger" : " collider"));
        Lines expected;
        // Where nothing should be reported, the expected list stays empty and any stray line fails
        // the case.
        if (c.reports)
            expected = {"Zone.TriggerEnter(Visitor)", "Visitor.TriggerEnter(Zone)",
                        "Zone.TriggerStay(Visitor)",  "Visitor.TriggerStay(Zone)",
                        "Zone.TriggerStay(Visitor)",  "Visitor.TriggerStay(Zone)",
                        "Zone.TriggerExit(Visitor)",  "Visitor.TriggerExit(Zone)"};
        EXPECT_EQ(ContactJournal(), expected);
    }
}

TEST_F(Contacts, TriggerEnabledOrMadeOverABodyAlreadyInsideReportsAnEnter) {
    SphereCollider* body = Sphere("Body", {0, 0, 0}, 0.5f, BodyKind::Kinematic);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {3, 3, 3}, BodyKind::None, true);
    BoxCollider* wall = Box("Wall", {0.5f, 0, 0}, {1, 1, 1});  // solid: a kinematic body ignores it
    Listen(body);
    // The zone is disabled before the first step, so no pair has formed yet and enabling it later
    // has to count as an enter.
    zone->SetEnabled(false);
    StepPhysics(world, 2);
    EXPECT_TRUE(ContactJournal().empty());

    zone->SetEnabled(true);
    StepPhysics(world);
    // The body is the only listener here, so a report gives one line and not two.
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerEnter(Zone)"}));

    ContactJournal().clear();
    wall->SetTrigger(true);
    StepPhysics(world);
    // The wall overlapped the body all along, but its trigger pair begins only now. The zone's
    // pair is one step old and has moved on to stay.
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerStay(Zone)", "Body.TriggerEnter(Wall)"}));

    // Disabling ends the pair silently; game loops check the enabled flag themselves.
    ContactJournal().clear();
    zone->SetEnabled(false);
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerStay(Wall)"}));

    // Turning a trigger back into a solid ends its trigger pair silently too.
    ContactJournal().clear();
    wall->SetTrigger(false);
    StepPhysics(world);
    EXPECT_TRUE(ContactJournal().empty());
}

TEST_F(Contacts, DestroyedColliderEndsItsPairsWithoutAnExit) {
    SphereCollider* body = Sphere("Body", {0, 0, 0}, 0.5f, BodyKind::Kinematic);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {3, 3, 3}, BodyKind::None, true);
    Listen(body);
    StepPhysics(world);
    Destroy(&zone->GetGameObject());
    StepPhysics(world);  // the zone still stands until the end of this frame
    // Whatever the destroying step reported is dropped, because the zone still took part in it. An
    // exit, if there were one, would show up in the two steps that follow.
    ContactJournal().clear();
    StepPhysics(world, 2);
    EXPECT_TRUE(ContactJournal().empty());
}

TEST_F(Contacts, ChildColliderReportsToItsObjectAndItsBodysObject) {
    // The hero: a body with a trigger child (an attack hitbox) and a solid child (feet) on the floor.
    GameObject* hero = Place("Hero", {0, 0.45f, 0});
    Rigidbody* rb = hero->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    hero->AddComponent<ContactLog>();
    // The hitbox is centred on the crate, which overlaps it from the first step.
    GameObject* hitbox = Place("Hitbox", {2, 0.6f, 0}, &hero->GetTransform());
    auto* hit = hitbox->AddComponent<SphereCollider>();
    hit->SetTrigger(true);
    hitbox->AddComponent<ContactLog>();
    GameObject* feet = Place("Feet", {0, 0.45f, 0}, &hero->GetTransform());
    // The centre at 0.45 with radius 0.5 reaches 0.05 below the floor's top, so contact exists
    // without a fall. Along x the feet end at 0.5, short of the crate's side at 1.5, so a crate
    // report from them would be wrong.
    feet->AddComponent<SphereCollider>()->SetRadius(0.5f);
    feet->AddComponent<ContactLog>();

    BoxCollider* crate = Box("Crate", {2, 0.6f, 0}, {1, 1, 1});
    Listen(crate);
    Floor(0.0f);
    EXPECT_EQ(hit->AttachedRigidbody(), rb);
    StepPhysics(world, 2);
    const Lines& j = ContactJournal();
    // Only presence is checked: two steps also produce stay lines, and their order does not matter
    // here.
    auto has = [&](const std::string& line) { return std::find(j.begin(), j.end(), line) != j.end(); };
    EXPECT_TRUE(has("Hitbox.TriggerEnter(Crate)"));
    // A child's report goes to the child's own object and also to the object that holds the body,
    // which is how the hero hears of its hitbox and its feet.
    EXPECT_TRUE(has("Hero.TriggerEnter(Crate)"));
    EXPECT_TRUE(has("Crate.TriggerEnter(Hitbox)"));  // the other side names the child's own collider
    EXPECT_TRUE(has("Feet.CollisionEnter(Floor)"));
    EXPECT_TRUE(has("Hero.CollisionEnter(Floor)"));
    EXPECT_FALSE(has("Feet.TriggerEnter(Crate)"));
    // Colliders of one body never pair with each other.
    EXPECT_FALSE(has("Hitbox.TriggerEnter(Feet)"));
    EXPECT_FALSE(has("Feet.TriggerEnter(Hitbox)"));
}

TEST_F(Contacts, CollisionEnterThenStayWithPointNormalAndImpact) {
    BoxCollider* floor = Floor(0.0f);
    // The ball's lowest point starts 0.5 m above the floor, so it has picked up speed by the time
    // the first contact comes.
    SphereCollider* ball = Sphere("Ball", {0, 1.0f, 0}, 0.5f, BodyKind::Dynamic);
    ContactLog* ballLog = Listen(ball);
    ContactLog* floorLog = Listen(floor);
    int enterStep = -1;
    float speedBefore = 0.0f;
    for (int i = 0; i < 60 && enterStep < 0; ++i) {
        // Velocity is sampled before the step. When the loop ends it holds the speed just ahead of
        // the impact, which can no longer be read from the ball once the solver has acted.
        speedBefore = ball->AttachedRigidbody()->Velocity().y;
        StepPhysics(world);
        if (!ballLog->collisions.empty()) enterStep = i;
    }
    ASSERT_GE(enterStep, 0);
    ASSERT_EQ(ContactJournal(), (Lines{"Floor.CollisionEnter(Ball)", "Ball.CollisionEnter(Floor)"}));
    const Collision& c = ballLog->collisions.front();
    ASSERT_GE(c.ContactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.03f);
    EXPECT_NEAR(c.GetContact(0).point.x, 0.0f, 0.01f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor toward the ball
    EXPECT_EQ(c.GetCollider(), floor);
    EXPECT_EQ(c.GetRigidbody(), nullptr);
    EXPECT_EQ(c.GetGameObject(), &floor->GetGameObject());
    // The impact speed, not what is left after the solver stopped the ball.
    EXPECT_NEAR(c.relativeVelocity.y, -speedBefore, 0.01f);
    // For the ball, the relative velocity is the floor's minus its own: 0 minus a negative fall
    // speed, so it is positive. Falling 0.5 m gives about 3 m/s, and the limit of 1 rules out a
    // value taken after the ball was stopped.
    EXPECT_GT(c.relativeVelocity.y, 1.0f);

    const Collision& seenByFloor = floorLog->collisions.front();
    // The floor sees the same contact mirrored, so both the normal and the relative velocity
    // change sign.
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seenByFloor.GetRigidbody(), ball->AttachedRigidbody());
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, speedBefore, 0.01f);

    ContactJournal().clear();
    StepPhysics(world, 3);
    // The enter is not repeated while contact lasts: three steps give three stays per side, the
    // floor ahead of the ball in each.
    EXPECT_EQ(ContactJournal(),
              (Lines{"Floor.CollisionStay(Ball)", "Ball.CollisionStay(Floor)", "Floor.CollisionStay(Ball)",
                     "Ball.CollisionStay(Floor)", "Floor.CollisionStay(Ball)", "Ball.CollisionStay(Floor)"}));
    ContactJournal().clear();
    // Moving the body far above the floor breaks the contact within one step, and both sides get
    // an exit.
    ball->AttachedRigidbody()->SetPosition({0, 5, 0});
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"Floor.CollisionExit(Ball)", "Ball.CollisionExit(Floor)"}));
}

TEST_F(Contacts, CollisionsNeedADynamicBody) {
    struct Case {
        BodyKind a, b;
        bool reports;
    };
    // At least one side has to be dynamic. A kinematic body touching a static or another kinematic
    // collider reports nothing, although the same overlap would count for triggers.
    for (auto c :
         {Case{BodyKind::Dynamic, BodyKind::None, true}, Case{BodyKind::Dynamic, BodyKind::Kinematic, true},
          Case{BodyKind::Dynamic, BodyKind::Dynamic, true}, Case{BodyKind::Kinematic, BodyKind::None, false},
          Case{BodyKind::Kinematic, BodyKind::Kinematic, false}}) {
        World w;
        ContactJournal().clear();
        BoxCollider* a = Box("A", {0, 0, 0}, {1, 1, 1}, c.a, false, false);
        // B starts at x = 0.4 and A ends at 0.5, so the boxes overlap by 0.1 from the first step.
        BoxCollider* b = Box("B", {0.9f, 0, 0}, {1, 1, 1}, c.b, false, false);
        Listen(a);
        StepPhysics(w);
        SCOPED_TRACE(std::string(BodyKindName(c.a)) + " with " + BodyKindName(c.b));
        EXPECT_EQ(ContactJournal(), c.reports ? Lines{"A.CollisionEnter(B)"} : Lines{});
        (void)b;
    }
}

TEST_F(Contacts, StayReportsComeInAStableOrderEveryStep) {
    // Zones made Z1..Z4 along x; the body comes from the far side and meets them Z4 first.
    for (int i = 0; i < 4; ++i)
        Box("Z" + std::to_string(i + 1), {float(i), 0, 0}, {2.5f, 2, 2}, BodyKind::None, true);
    SphereCollider* body = Sphere("Body", {10, 0, 0}, 0.5f, BodyKind::Kinematic);
    Listen(body);
    // Half-metre moves start the pairs one at a time. The body's left edge passes the right side
    // of Z4 at x = 4.5, of Z3 at 3.5 and of Z2 at 2.5.
    for (float x = 10.0f; x > 1.5f; x -= 0.5f) {
        body->GetTransform().SetPosition({x, 0, 0});
        StepPhysics(world);
    }
    // Here the body spans x from 1 to 2 and touches all four zones: Z1 ends at 1.25 and Z4 begins
    // at 1.75. The enter for Z1 falls into this step and is cleared with the rest.
    body->GetTransform().SetPosition({1.5f, 0, 0});
    StepPhysics(world);
    ContactJournal().clear();
    StepPhysics(world, 2);
    // Reports follow the order in which the zones were made, not the order in which the body met
    // them, and the second step repeats it exactly.
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerStay(Z1)", "Body.TriggerStay(Z2)", "Body.TriggerStay(Z3)",
                                       "Body.TriggerStay(Z4)", "Body.TriggerStay(Z1)", "Body.TriggerStay(Z2)",
                                       "Body.TriggerStay(Z3)", "Body.TriggerStay(Z4)"}));
}

TEST_F(Contacts, LayerMatrixFiltersPairsAndFollowsLayerChanges) {
    const int pickups = 12, walkers = 13;
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
    zone->GetGameObject().SetLayer(pickups);
    SphereCollider* body = Sphere("Body", {0, 0, 0}, 0.5f, BodyKind::Kinematic);
    body->GetGameObject().SetLayer(walkers);
    Listen(body);
    // The layers are set to ignore each other before the first step, so the full overlap of the
    // two objects never starts a pair.
    Layers::IgnoreLayerCollision(pickups, walkers);
    StepPhysics(world, 2);
    EXPECT_TRUE(ContactJournal().empty());

    // Passing false lifts the rule. The objects have not moved, yet the pair counts as new and
    // starts with an enter.
    Layers::IgnoreLayerCollision(pickups, walkers, false);
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerEnter(Zone)"}));

    // Moving the body to an ignored layer ends the pair like a separation would.
    Layers::IgnoreLayerCollision(pickups, 0);
    ContactJournal().clear();
    // Layer 12 and layer 13 may still meet at this point, so the change of layer alone ends the
    // pair. Unlike disabling a collider, this does report an exit.
    body->GetGameObject().SetLayer(0);
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerExit(Zone)"}));
}

TEST_F(Contacts, ReportsReachDisabledBehaviours) {
    // So that a report can switch a behaviour on.
    SphereCollider* body = Sphere("Body", {0, 0, 0}, 0.5f, BodyKind::Kinematic);
    // Only the listening behaviour is switched off. The collider stays enabled, so the pair still
    // forms.
    Listen(body)->SetEnabled(false);
    Box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerEnter(Zone)"}));
}

TEST_F(Contacts, ObjectsBeingDestroyedHearNoMore) {
    SphereCollider* body = Sphere("Body", {0, 0, 0}, 0.5f, BodyKind::Kinematic);
    Listen(body);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
    Listen(zone);
    // Destroy comes before the first step and both sides listen, so the single expected line shows
    // that the doomed object is skipped as a receiver while still being named to the zone.
    Destroy(&body->GetGameObject());
    StepPhysics(world);  // the body is still in the world this frame; only the zone hears of it
    EXPECT_EQ(ContactJournal(), (Lines{"Zone.TriggerEnter(Body)"}));
}

TEST_F(Contacts, AFailingReceiverIsLoggedAndOthersStillHear) {
    struct Thrower : Behaviour {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    SphereCollider* body = Sphere("Body", {0, 0, 0}, 0.5f, BodyKind::Kinematic);
    // The thrower sits on the same object as the log and is added ahead of it, so an exception
    // that cut the delivery short could keep the log from hearing.
    body->GetGameObject().AddComponent<Thrower>();
    Listen(body);
    Box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
    LogCapture capture;
    // The step has to return normally: the exception is turned into a log entry and does not reach
    // the caller.
    StepPhysics(world);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(ContactJournal(), (Lines{"Body.TriggerEnter(Zone)"}));
}

namespace {

// Hears reports through an override it inherits.
class InheritedLog : public ContactLog {};

// Overrides one callback of each kind.
class ExitsOnly : public Behaviour {
  public:
    void OnTriggerExit(Collider& other) override { ContactJournal().push_back("ExitsOnly(" + other.Name() + ")"); }
    void OnCollisionExit(const Collision&) override { ContactJournal().push_back("ExitsOnly.Collision"); }
};

class Deaf : public Behaviour {};

}  // namespace

// Reports go only to behaviours that override a callback of the report's kind, but to every one of
// those: an override taken from a base class counts, and so does one of the kind's three.
TEST_F(Contacts, ReportsReachEveryBehaviourThatOverridesACallbackOfTheirKind) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true, false);
    SphereCollider* visitor = Sphere("Visitor", {-5, 0, 0}, 0.5f, BodyKind::Kinematic, false, false);
    GameObject& z = zone->GetGameObject();
    z.AddComponent<Deaf>();
    z.AddComponent<ExitsOnly>();
    z.AddComponent<InheritedLog>();
    StepPhysics(world);
    visitor->GetTransform().SetPosition({0, 0, 0});
    StepPhysics(world);
    visitor->GetTransform().SetPosition({5, 0, 0});
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"Zone.TriggerEnter(Visitor)", "ExitsOnly(Visitor)", "Zone.TriggerExit(Visitor)"}));
}

// An object is told only what some behaviour on it takes, as behaviours come and go: one added while a
// pair stays touching hears the pair's stays from then on, and none once it is destroyed; one that takes
// only the start of a touch leaves the object deaf to the stays.
TEST_F(Contacts, AnObjectHearsWhatItsBehavioursTakeAsTheyComeAndGo) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true, false);
    SphereCollider* visitor = Sphere("Visitor", {0, 0, 0}, 0.5f, BodyKind::Kinematic, false, false);
    GameObject& z = zone->GetGameObject();
    z.AddComponent<ExitsOnly>();
    EXPECT_EQ(z.Callbacks() & kCallbackTriggers, kCallbackTriggerExit);
    StepPhysics(world, 2);
    EXPECT_TRUE(ContactJournal().empty());
    ContactLog* log = Listen(zone);
    EXPECT_EQ(z.Callbacks() & kCallbackTriggers, kCallbackTriggers);
    StepPhysics(world, 2);
    EXPECT_EQ(ContactJournal(), (Lines{"Zone.TriggerStay(Visitor)", "Zone.TriggerStay(Visitor)"}));
    world.Destroy(log);
    StepPhysics(world);
    EXPECT_EQ(z.Callbacks() & kCallbackTriggers, kCallbackTriggerExit);
    ContactJournal().clear();
    StepPhysics(world);
    visitor->GetTransform().SetPosition({5, 0, 0});
    StepPhysics(world);
    EXPECT_EQ(ContactJournal(), (Lines{"ExitsOnly(Visitor)"}));
}
