#pragma once
// Inside of Physics, shared by the module's sources (Physics*.cpp) and nothing else: the records that tie
// components to their Bullet objects and the one Impl that owns the Bullet world. Each source file
// defines one concern of Impl; the rules they keep are in docs/physics.md.

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBroadphase.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

struct Collision;
class GameObject;
class MeshCollider;

namespace physics_detail {

constexpr float kScaleTolerance = 1e-5f;
constexpr float kPoseTolerance = 1e-5f;
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
    Quaternion n = q.Normalized();
    return btQuaternion(n.x, n.y, n.z, n.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

inline bool FiniteQuaternion(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A transform's world pose without its scale, which Bullet bakes into shapes instead.
inline bool WorldRigid(const Transform& t, btTransform& out) {
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    if (!IsFinite(p) || !FiniteQuaternion(q)) return false;
    out = btTransform(ToBt(q), ToBt(p));
    return true;
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    btScalar d = btFabs(a.getRotation().dot(b.getRotation()));
    return d >= 1.0f - 1e-6f;
}

inline bool SameScale(const Vector3& a, const Vector3& b) {
    return Mathf::Abs(a.x - b.x) <= kScaleTolerance && Mathf::Abs(a.y - b.y) <= kScaleTolerance &&
           Mathf::Abs(a.z - b.z) <= kScaleTolerance;
}

}  // namespace physics_detail

// How a collider sits in Bullet: not at all (no shape), as its own collision object (static colliders,
// triggers, concave meshes of kinematic bodies), or as a part of its body's compound shape.
enum class PhysicsPlacement { None, Object, Child };
using Placement = PhysicsPlacement;

struct JointRecord;

struct BodyRecord {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> children;  // parts of the compound shape
    std::vector<ColliderRecord*> objects;   // triggers and concave meshes that ride along as own objects
    std::vector<JointRecord*> joints;
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 inertia{0.1f, 0.1f, 0.1f};
    bool kinematic = false;
    bool rebuild = true;
    uint32_t layers = 0;    // layers of the compound's parts
    uint32_t collides = 0;  // layers any part collides with
    // Bodies of one non-zero group do not pair while passSteps steps are left.
    uint32_t passGroup = 0;
    int passSteps = 0;
    btVector3 angularAcceleration{0, 0, 0};
    // Taken before each step for the relative velocity of new contacts.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCenter{0, 0, 0};
    // Object poses of the last two steps, for interpolation.
    btTransform previousPose = btTransform::getIdentity();
    btTransform currentPose = btTransform::getIdentity();
};

// One triangle tree of a mesh collider, with the data it reads.
struct ColliderMeshPart {
    SharedPhysicsMesh source;
    Vector3 scale = Vector3::one;
    Vector3 min, max;  // of source, unscaled
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t id = 0;
    BodyRecord* body = nullptr;
    Placement placement = Placement::None;
    bool trigger = false;
    bool hull = false;  // a mesh built as its convex hull
    int layer = 0;
    bool resolve = true;
    bool rebuildShape = true;
    bool warnedConcave = false;
    Vector3 builtScale = Vector3::one;
    // A triangle mesh shape reads these, so they outlive it.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // A chunked mesh: one tree per chunk under a compound shape (which is declared after, so goes first).
    std::vector<std::unique_ptr<ColliderMeshPart>> meshParts;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector4> hullPlanes;                     // shape space, inside where n.p + d <= 0
    btTransform offset = btTransform::getIdentity();       // shape frame in the collider object's frame
    btTransform localToBody = btTransform::getIdentity();  // collider object frame in the body object's frame
    double volume = 1.0;
    float innerRadius = 0.0f;  // largest sphere that fits inside, for the continuous sweep
    std::unique_ptr<btCollisionObject> object;
};

struct JointRecord {
    Joint* joint = nullptr;
    BodyRecord* own = nullptr;
    BodyRecord* connected = nullptr;
    bool toWorld = false;
    bool dirty = true;
    bool warned = false;
    // Fixed at the first build in the two objects' frames (the world for a world joint), so a
    // rebuild after a centre-of-mass change keeps the rest pose.
    bool framesKnown = false;
    btTransform frameOwn = btTransform::getIdentity();
    btTransform frameConnected = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
};

namespace physics_detail {

struct Side {
    const BodyRecord* body;
    bool trigger;
    bool dynamic;
    uint32_t layers;
    uint32_t collides;
    uint32_t passGroup;
};

inline Side SideOfCollider(const ColliderRecord& c) {
    return {c.body,
            c.trigger,
            c.body && !c.body->kinematic,
            1u << c.layer,
            Layers::CollisionMaskOf(c.layer),
            c.body ? c.body->passGroup : 0u};
}

inline Side SideOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        return {b, false, !b->kinematic, b->layers, b->collides, b->passGroup};
    }
    return SideOfCollider(*static_cast<const ColliderRecord*>(o->getUserPointer()));
}

inline bool MayPair(const Side& a, const Side& b) {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if (a.passGroup != 0 && a.passGroup == b.passGroup) return false;
    if (!(a.collides & b.layers) || !(b.collides & a.layers)) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return true;
}

// Ten rounds settle the game's contacts, but not a pile of limp bodies: there each bone is held by its joints
// and by contacts with its neighbours, and what ten rounds leave of their quarrel makes every bone jitter in
// place (a centimetre a second, a tenth of a radian) so the pile never comes to rest or sleeps. The solver
// takes more rounds for a group that holds a character joint; everything else is solved as before.
struct JointedGroupSolver : btSequentialImpulseConstraintSolver {
    static constexpr int kJointedRounds = 30;  // at 20 a pile of three rigs still jitters after eight seconds
    static constexpr btScalar kCalmSpeed = 0.5f;  // m/s: every body of the group slower than this
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
        bool jointed = false;
        for (int i = 0; i < numConstraints && !jointed; ++i)
            jointed = constraints[i]->getConstraintType() == D6_SPRING_2_CONSTRAINT_TYPE;
        // Only a group come nearly to rest jitters between its joints and contacts; bodies still flying
        // settle nothing by more rounds and would pay them every step.
        bool calm = jointed;
        for (int i = 0; i < numBodies && calm; ++i)
            if (const btRigidBody* body = btRigidBody::upcast(bodies[i]))
                calm = body->getLinearVelocity().length2() < kCalmSpeed * kCalmSpeed;
        if (!calm || info.m_numIterations >= kJointedRounds)
            return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                                   constraints, numConstraints, info, debugDrawer,
                                                                   dispatcher);
        btContactSolverInfo more = info;
        more.m_numIterations = kJointedRounds;
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, more, debugDrawer,
                                                               dispatcher);
    }
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() <= 0 || b->getUserIndex() <= 0) return false;
        return MayPair(SideOfObject(a), SideOfObject(b));
    }
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct PairState {
    bool trigger = false;
    Ref<Collider> a;  // lower instance id
    Ref<Collider> b;
};

struct ContactSample {
    btVector3 point;
    btVector3 normalOnA;  // from b toward a
    btScalar separation;
    btScalar impulse;
};

struct PairNow {
    bool trigger = false;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    std::vector<ContactSample> contacts;
};

// One contact point of a step, before the points are grouped by pair.
struct GatheredPoint {
    PairKey key;
    uint32_t order;  // keeps a pair's points in the order Bullet gave them
    bool trigger;
    ColliderRecord* a;
    ColliderRecord* b;
    ContactSample sample;  // solid pairs only
};

}  // namespace physics_detail

struct Physics::Impl {
    explicit Impl(Physics& owner);
    ~Impl();

    Physics& physics;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    PhysicsBroadphase broadphase;
    physics_detail::JointedGroupSolver solver;
    btDiscreteDynamicsWorld world;
    physics_detail::PairFilter filter;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    // The pairs touching after the last step, by key.
    std::vector<std::pair<physics_detail::PairKey, physics_detail::PairState>> pairs;
    uint32_t matrixVersion;
    // What the last sync saw: the scene's edit count, and no component change since (pending false).
    uint64_t syncedEdits = ~uint64_t{0};
    bool pending = true;
    bool anyInterpolation = false;
    float lastStep = 0.02f;

    // Scratch reused by the queries.
    std::vector<std::pair<ColliderRecord*, RaycastHit>> scratchHits;
    std::unordered_set<const ColliderRecord*> scratchSet;
    std::vector<char> scratchFlags;  // WritePose's

    // ---- lookups and waking (Physics.cpp) ----

    static BodyRecord* RecordOf(Rigidbody* body) { return body ? body->_record : nullptr; }

    // The collider of a hit: a compound body's part is named by its child index.
    static ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) {
        if (!o) return nullptr;
        if (o->getUserIndex() == physics_detail::kColliderObject)
            return static_cast<ColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != physics_detail::kBodyObject) return nullptr;
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        if (childIndex < 0 || childIndex >= b->compound->getNumChildShapes()) return nullptr;
        return static_cast<ColliderRecord*>(b->compound->getChildShape(childIndex)->getUserPointer());
    }

    static btTransform ObjectPose(const BodyRecord& b) {
        return b.rb->getCenterOfMassTransform() * b.principal.inverse();
    }

    btTransform ShapeWorldPose(const ColliderRecord& c) const;

    struct WakeCallback;
    void WakeAround(const btCollisionObject& o);

    // ---- shapes (PhysicsShapes.cpp) ----

    bool WantsHull(const ColliderRecord& c, const BodyRecord* body, bool trigger) const;
    void BuildShape(ColliderRecord& c, bool hull, const Vector3& scale);
    void BuildMesh(ColliderRecord& c, MeshCollider& collider, bool hull, const Vector3& scale);
    void BuildChunks(ColliderRecord& c, MeshCollider& collider, const Vector3& scale);
    static void BuildPart(ColliderMeshPart& part, const PhysicsMesh& mesh, const Vector3& scale);
    bool Contains(const ColliderRecord& c, const btVector3& worldPoint) const;

    // ---- placement (PhysicsColliders.cpp) ----

    btTransform ObjectWorldPose(const ColliderRecord& c) const;
    static bool RelativePose(const Transform& bodyTransform, const Transform& colliderTransform,
                             btTransform& out);
    void ApplyMaterial(ColliderRecord& c);
    void Place(ColliderRecord& c, BodyRecord* body, bool trigger);
    void Unplace(ColliderRecord& c);
    void MoveObject(ColliderRecord& c);
    void MoveBodyObjects(BodyRecord& b);
    void RefreshPairs(btCollisionObject& o);
    void RefreshBodyPairs(BodyRecord& b);
    void ForgetPairs(uint64_t id);
    void RepairPairs(btCollisionObject& o);
    void SetPassThrough(BodyRecord& b, uint32_t group, int steps);
    void GroupProxy(BodyRecord& b);
    void CountPassThrough();
    void UpdateCollider(ColliderRecord& c, bool moved);

    // ---- bodies (PhysicsBodies.cpp) ----

    void ApplyBodyMode(BodyRecord& b);
    void RebuildBody(BodyRecord& b);
    void TeleportBody(BodyRecord& b, const btTransform& pose);
    void WritePose(BodyRecord& b, const btTransform& pose);

    // ---- joints (PhysicsJoints.cpp) ----

    void DestroyConstraint(JointRecord& j);
    static btTransform Frame(const btVector3& origin, btVector3 axis, btVector3 secondary);
    void BuildJoint(JointRecord& j);

    // ---- sync and step (PhysicsStep.cpp) ----

    // clearFlags false: a query's sync, which leaves the change flags for the step to read as it would
    // have without the query.
    void Flush(bool clearFlags = true);
    void SyncForQuery();
    void SyncLayer(ColliderRecord& c);
    void SyncBodyPose(BodyRecord& b);
    void SyncBody(BodyRecord& b);
    std::vector<BodyRecord*> ParentsFirst();
    void Step(float dt);
    struct MotionSweep;
    void ClampMotion(BodyRecord& b);
    void Interpolate();

    // ---- contacts (PhysicsContacts.cpp) ----

    bool PairAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
    btVector3 VelocityAt(const ColliderRecord& c, const btVector3& point) const;
    // Fills `now` (its first nowCount entries, by key) with the pairs touching after this step.
    void Gather();
    enum class Phase { Enter, Stay, Exit };
    struct ContactReport {
        bool trigger = false;
        Phase phase = Phase::Enter;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Collision toA, toB;
    };
    void MakeCollision(const physics_detail::PairNow& pair, bool forA, Collision& c) const;
    void ReportContacts();
    void Tell(GameObject& target, const ContactReport& r, bool sideA);
    void Deliver(const ContactReport& r);
    // Kept from step to step so reporting allocates nothing once they have grown; a report's callbacks
    // that step the world again take fresh ones.
    std::vector<physics_detail::GatheredPoint> gathered;
    std::vector<std::pair<physics_detail::PairKey, physics_detail::PairNow>> now;
    size_t nowCount = 0;
    std::vector<ContactReport> reportSlots;
    std::vector<Ref<Behaviour>> receiverSlots;

    // ---- queries (PhysicsQueries.cpp) ----

    bool IncludeTriggers(QueryTriggerInteraction q) const;
    static bool MayHit(const btCollisionObject* o, uint32_t mask, bool triggers);
    static bool CanHit(const ColliderRecord& c, uint32_t mask, bool triggers);
    RaycastHit MakeHit(const ColliderRecord& c, const btVector3& point, const btVector3& normal,
                       float distance) const;
    struct RayCollector;
    struct OverlapCollector;
    struct SweepCollector;
    void Overlaps(btCollisionObject& query, uint32_t mask, bool triggers,
                  std::unordered_set<const ColliderRecord*>& out);
};

}  // namespace engine
