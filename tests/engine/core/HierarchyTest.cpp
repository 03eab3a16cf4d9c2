/*
 * Builds small object trees and checks what parenting, ordering, searches and transform setters
 * leave behind. Each test declares its own World before it creates objects, although
 * GameObject::Create is not handed one. Poses are compared within a tolerance where the expected
 * value was worked out by hand, and byte for byte where two routes to the same pose must agree.
 * Side effects are read through shared state: the test journal, a log capture, the hasChanged
 * flags and the running total of TransformEdits, which therefore need clearing or sampling before
 * the call under test.
 */
#include "support/Recorder.h"

#include "engine/core/TransformEdits.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {
// Compares each axis by itself, so eps bounds the error per component and not the distance between
// the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Hierarchy, SetParentKeepsOrDropsTheWorldPose) {
    World world;
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});

    GameObject* kept = GameObject::Create("Kept");
    kept->GetTransform().SetPosition({10, 0, 4});
    // Keeping the world pose means solving for the local one. The offset from the parent is (0, 0,
    // 4), the inverse yaw turns it to (-4, 0, 0), and the parent's scale of 2 halves it to -2. The
    // local scale has to become 0.5 for the lossy scale to stay 1.
    kept->GetTransform().SetParent(&parent->GetTransform(), true);
    ExpectNear(kept->GetTransform().Position(), {10, 0, 4});
    ExpectNear(kept->GetTransform().LocalPosition(), {-2, 0, 0});  // +z in the world is -x under a 90° yaw
    ExpectNear(kept->GetTransform().LossyScale(), {1, 1, 1});

    GameObject* local = GameObject::Create("Local");
    local->GetTransform().SetPosition({0, 0, 1});
    // Here the local pose is kept and the world pose gives way: (0, 0, 1) is doubled by the scale,
    // turned to +x by the yaw and added to x = 10, giving 12.
    local->GetTransform().SetParent(&parent->GetTransform(), false);
    ExpectNear(local->GetTransform().LocalPosition(), {0, 0, 1});
    ExpectNear(local->GetTransform().Position(), {12, 0, 0});
    ExpectNear(local->GetTransform().Forward(), {1, 0, 0});

    // Point and direction conversions are inverses of each other.
    Vector3 p{3, -1, 2};
    // The point is off the origin on all three axes, so translation, rotation and scale must each
    // be undone for it to come back.
    ExpectNear(parent->GetTransform().InverseTransformPoint(parent->GetTransform().TransformPoint(p)), p);
    // The result has length 1 although the parent's scale is 2: directions are rotated, not
    // scaled.
    ExpectNear(parent->GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST(Hierarchy, SiblingIndexIsClamped) {
    World world;
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> kids;
    // The vector keeps creation order (0 is A, 1 is B, 2 is C) however the siblings are moved
    // later, so a case's child number keeps naming the same object.
    for (const char* n : {"A", "B", "C"}) kids.push_back(GameObject::Create(n, &root->GetTransform()));
    auto names = [&] {
        std::string s;
        for (Transform* t : root->GetTransform().Children()) s += t->Name();
        return s;
    };
    struct Case {
        int child;
        int index;
        std::string expected;
    };
    // Each case starts from the order the last one left. ABC with C moved to 0 is CAB; B at -5 is
    // clamped to 0, giving BCA; A at 99 is clamped to the last place, where it already was; B at 1
    // gives CBA. Reordering the cases changes the expected strings.
    for (Case c : {Case{2, 0, "CAB"}, Case{1, -5, "BCA"}, Case{0, 99, "BCA"}, Case{1, 1, "CBA"}}) {
        kids[c.child]->GetTransform().SetSiblingIndex(c.index);
        EXPECT_EQ(names(), c.expected);
    }
    EXPECT_EQ(kids[0]->GetTransform().SiblingIndex(), 2);
}

TEST(Hierarchy, FindsByPathAndName) {
    World world;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* safe = GameObject::Create("Safe Area", &canvas->GetTransform());
    GameObject* screen = GameObject::Create("In-Game Screen", &safe->GetTransform());
    EXPECT_EQ(GameObject::Find("Canvas/Safe Area/In-Game Screen"), screen);
    EXPECT_EQ(GameObject::Find("Canvas"), canvas);
    // A name without a slash is matched at any depth, not just among the roots.
    EXPECT_EQ(GameObject::Find("In-Game Screen"), screen);
    EXPECT_EQ(canvas->GetTransform().Find("Safe Area/In-Game Screen"), &screen->GetTransform());
    safe->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/Safe Area/In-Game Screen"), nullptr);  // finds see active objects only
    EXPECT_EQ(canvas->GetTransform().Find("Safe Area/In-Game Screen"), &screen->GetTransform());  // child lookup does not
    EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);
}

namespace {
struct Marker : Behaviour {
    int id = 0;
};
// Adds nothing of its own; it is there to be found by a search for its base.
struct SpecialMarker : Marker {};
}  // namespace

TEST(Hierarchy, ComponentLookupsFollowHierarchyOrder) {
    World world;
    GameObject* a = GameObject::Create("A");
    GameObject* a1 = GameObject::Create("A1", &a->GetTransform());
    GameObject* a2 = GameObject::Create("A2", &a->GetTransform());
    GameObject* b = GameObject::Create("B");
    // The components are added in the order 2, 1, 3, so a result of 1, 2, 3 can come from walking
    // the tree but not from the order of creation.
    a2->AddComponent<Marker>()->id = 2;
    a1->AddComponent<SpecialMarker>()->id = 1;
    b->AddComponent<Marker>()->id = 3;

    EXPECT_EQ(a->GetComponentInChildren<Marker>()->id, 1);  // base-class lookup finds the derived one
    // The search upwards begins with the object itself, so a1 finds its own marker.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 1);
    std::vector<int> ids;
    for (Marker* m : FindObjectsOfType<Marker>()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

    // With a1 inactive the searches move on to the next match in tree order, which is a2, unless
    // the caller passes true to include inactive objects.
    a1->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>()->id, 2);
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(), nullptr);
}

TEST(Hierarchy, ParentingIntoAnInactiveObjectDeactivates) {
    // The journal is shared between tests, so entries from earlier ones have to go first.
    test::Journal().clear();
    World world;
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* g = GameObject::Create("G");
    g->AddComponent<test::Recorder>();
    // The object's own active flag stays true; it is the inactive parent that makes it inactive in
    // the hierarchy, and the move itself must send OnDisable.
    g->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(g->ActiveInHierarchy());
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_EQ(test::Journal().back(), "R.OnDisable");
}

TEST(Hierarchy, RejectsCycles) {
    World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->GetTransform());
    LogCapture log;
    // Making a the child of its own child would close a loop that no walk up or down could leave.
    // The call is refused with a logged error and a stays a root.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

namespace {
// Not a Component, so finding it by type needs a run-time cast across to another base; the virtual
// destructor makes the type polymorphic, which such casts require.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Plain : public Component {};
// The interface comes second, so its part sits away from the component's start.
class TaggedBehaviour : public Behaviour, public Tagged {};
}  // namespace

TEST(Hierarchy, LookupsByBaseAndInterfaceAnswerTheSameEveryTime) {
    World world;
    GameObject* g = GameObject::Create("G");
    Plain* plain = g->AddComponent<Plain>();
    TaggedBehaviour* tagged = g->AddComponent<TaggedBehaviour>();
    GameObject* h = GameObject::Create("H");
    TaggedBehaviour* other = h->AddComponent<TaggedBehaviour>();
    // The other object keeps the default of 7, so reading 9 through h shows that the answer comes
    // from h's own component and not from one remembered for g.
    other->tag = 9;
    for (int round = 0; round < 2; ++round) {  // the second round answers from what the first one learnt
        SCOPED_TRACE(round);
        // The static_cast moves the pointer to the Tagged part of the object. A lookup that
        // returned the component's start address unchanged would differ here.
        EXPECT_EQ(g->GetComponent<Tagged>(), static_cast<Tagged*>(tagged));
        EXPECT_EQ(h->GetComponent<Tagged>()->tag, 9);
        EXPECT_EQ(g->GetComponent<Behaviour>(), tagged);
        EXPECT_EQ(g->GetComponent<Plain>(), plain);
        // The type has just been found on g; that must not leak into the answer for h, which has
        // none.
        EXPECT_EQ(h->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(g->GetComponents<Component>().size(), 3u);  // the transform too
        EXPECT_EQ(g->GetComponents<Tagged>(), (std::vector<Tagged*>{tagged}));
    }
}

TEST(Hierarchy, WorldMatrixFollowsEveryChangeAbove) {
    World world;
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform());
    leaf->GetTransform().SetLocalPosition({1, 0, 0});
    Transform& t = leaf->GetTransform();
    // Compares two routes to the leaf's world position: the origin sent through its matrix, and
    // Position(). It runs after each change, so the matrix has been read before the next ancestor
    // moves and a value kept from that read would show up as a mismatch.
    auto expectAgrees = [&] { ExpectNear(t.LocalToWorldMatrix().MultiplyPoint3x4(Vector3::zero), t.Position()); };
    expectAgrees();
    root->GetTransform().SetPosition({5, 0, 0});
    expectAgrees();
    mid->GetTransform().SetEulerAngles({0, 90, 0});
    expectAgrees();
    root->GetTransform().SetLocalScale({2, 2, 2});
    expectAgrees();
    GameObject* other = GameObject::Create("Other");
    other->GetTransform().SetPosition({0, 3, 0});
    // With false the local pose is kept, so the leaf's world position jumps with the new parent;
    // the detach below passes true and leaves it where it is.
    mid->GetTransform().SetParent(&other->GetTransform(), false);
    expectAgrees();
    mid->GetTransform().SetParent(nullptr, true);
    expectAgrees();
}

// Setting both at once is the two set one after the other, to the bit, and marks the whole subtree moved
// with an edit the physics sync sees.
TEST(Hierarchy, PositionAndRotationTogetherAreTheTwoInTurn) {
    World world;
    struct Case {
        Vector3 parentPosition, parentEuler, parentScale, position, euler;
    };
    // The cases go from an identity parent, through a uniform scale, to a turned parent with a
    // different scale on each axis, where the conversion to local space has the most rounding to
    // disagree on.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {10, 20, 30}},
        {{5, -1, 2}, {0, 90, 0}, {2, 2, 2}, {-3, 0.5f, 7}, {0, -45, 0}},
        {{0.3f, 8, -4}, {33, -71, 12}, {1, 0.5f, 3}, {0.1f, 0.2f, 0.3f}, {170, 5, -95}},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        parent->GetTransform().SetPosition(c.parentPosition);
        parent->GetTransform().SetEulerAngles(c.parentEuler);
        parent->GetTransform().SetLocalScale(c.parentScale);
        GameObject* apart = GameObject::Create("Apart", &parent->GetTransform());
        GameObject* together = GameObject::Create("Together", &parent->GetTransform());
        GameObject* below = GameObject::Create("Below", &together->GetTransform());
        const Quaternion q = Quaternion::Euler(c.euler);
        // Position goes first and rotation second, the order the combined call has to match.
        apart->GetTransform().SetPosition(c.position);
        apart->GetTransform().SetRotation(q);
        // Creating and posing the objects may have set the flags and raised the total. Both are
        // reset or sampled after the last call on the sibling, so what is seen later comes from
        // the combined call alone.
        together->GetTransform().hasChanged = false;
        below->GetTransform().hasChanged = false;
        const uint64_t edits = TransformEdits::Total();
        together->GetTransform().SetPositionAndRotation(c.position, q);
        const Transform& a = apart->GetTransform();
        const Transform& b = together->GetTransform();
        const Vector3 pa = a.LocalPosition(), pb = b.LocalPosition();
        const Quaternion qa = a.LocalRotation(), qb = b.LocalRotation();
        // Comparing bytes is stricter than comparing floats: 0 and -0 are equal as numbers but
        // differ here.
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof(Vector3)), 0);
        EXPECT_EQ(std::memcmp(&qa, &qb, sizeof(Quaternion)), 0);
        EXPECT_TRUE(b.hasChanged);
        EXPECT_TRUE(below->GetTransform().hasChanged) << "the subtree moved with it";
        EXPECT_NE(TransformEdits::Total(), edits);
        world.Destroy(parent);
    }
}

// A local pose set as one is the parts set one after the other, to the bit, whichever parts are given;
// it marks the subtree with an edit the physics sync sees, and nothing given is no change at all.
TEST(Hierarchy, LocalPoseIsItsPartsInTurn) {
    World world;
    const Vector3 position{1.5f, -2, 0.25f};
    const Quaternion rotation{0.3f, -0.5f, 0.1f, 0.9f};  // not unit: both ways normalise it
    const Vector3 scale{2, 0.5f, 1};
    struct Case {
        bool position, rotation, scale;
    };
    // The last case gives no part at all and expects no flag and no edit, while each single part
    // on its own must be enough to mark a change.
    const Case cases[] = {{true, true, true}, {true, true, false}, {false, true, false},
                          {true, false, false}, {false, false, true}, {false, false, false}};
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        parent->GetTransform().SetEulerAngles({10, 20, 30});
        GameObject* apart = GameObject::Create("Apart", &parent->GetTransform());
        GameObject* together = GameObject::Create("Together", &parent->GetTransform());
        GameObject* below = GameObject::Create("Below", &together->GetTransform());
        if (c.position) apart->GetTransform().SetLocalPosition(position);
        if (c.rotation) apart->GetTransform().SetLocalRotation(rotation);
        if (c.scale) apart->GetTransform().SetLocalScale(scale);
        together->GetTransform().hasChanged = false;
        below->GetTransform().hasChanged = false;
        const uint64_t edits = TransformEdits::Total();
        // A null pointer leaves that part as it was. With rotation alone, both siblings keep the
        // position and scale they were created with, and these are still compared below.
        together->GetTransform().SetLocalPose(c.position ? &position : nullptr, c.rotation ? &rotation : nullptr,
                                              c.scale ? &scale : nullptr);
        const Transform& a = apart->GetTransform();
        const Transform& b = together->GetTransform();
        const Vector3 pa = a.LocalPosition(), pb = b.LocalPosition(), sa = a.LocalScale(), sb = b.LocalScale();
        const Quaternion qa = a.LocalRotation(), qb = b.LocalRotation();
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof(Vector3)), 0);
        EXPECT_EQ(std::memcmp(&qa, &qb, sizeof(Quaternion)), 0);
        EXPECT_EQ(std::memcmp(&sa, &sb, sizeof(Vector3)), 0);
        const bool any = c.position || c.rotation || c.scale;
        EXPECT_EQ(b.hasChanged, any);
        EXPECT_EQ(below->GetTransform().hasChanged, any) << "the subtree moves with it";
        // The total is compared for a difference and not for an exact count, so a pose set as one
        // may record fewer edits than its parts do.
        EXPECT_EQ(TransformEdits::Total() != edits, any);
        world.Destroy(parent);
    }
}

namespace {
// Used by this one test, so the searches at its start really run before any object of the kind has
// been made.
struct Rare : Behaviour {
    int id = 0;
};
// The objects all carry this derived type while most searches ask for the base, so what is known
// about living kinds has to count derived ones too.
struct RareKind : Rare {};
}  // namespace

// Searches skip the walk when nothing of the kind lives: they must still see every one that does,
// through a base class, inactive or not, however many of a kind came and went.
TEST(Hierarchy, SearchesSeeAKindThatComesAndGoes) {
    World world;
    EXPECT_EQ(FindObjectOfType<Rare>(true), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Rare>(true).empty());
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->AddComponent<RareKind>()->id = 1;
    b->AddComponent<RareKind>()->id = 2;
    c->AddComponent<RareKind>()->id = 3;
    EXPECT_EQ(FindObjectOfType<Rare>()->id, 1);
    // Living components of one kind must not make a search for an unrelated kind find something.
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    auto ids = [] {
        std::vector<int> out;
        for (Rare* r : FindObjectsOfType<Rare>(true)) out.push_back(r->id);
        return out;
    };
    // The first one made goes, then the last: the one left is still found, inactive too.
    world.Destroy(a);
    // Each Destroy here is followed by a step before the next search, so the expected lists
    // describe the world after that step and not straight after the call.
    world.Step(1.0f / 60);
    EXPECT_EQ(ids(), (std::vector<int>{2, 3}));
    // Destroys the component and not its object: c lives on without one and is given a new one at
    // the end.
    world.Destroy(c->GetComponent<RareKind>());
    world.Step(1.0f / 60);
    EXPECT_EQ(ids(), (std::vector<int>{2}));
    b->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Rare>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Rare>(true)->id, 2);
    world.Destroy(b);
    world.Step(1.0f / 60);
    EXPECT_EQ(FindObjectOfType<RareKind>(true), nullptr);
    // The kind had died out completely, so this checks that a search which has just answered null
    // sees a newcomer.
    c->AddComponent<RareKind>()->id = 4;
    EXPECT_EQ(FindObjectOfType<Rare>()->id, 4);
}
