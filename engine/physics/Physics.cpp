/*
 * Mirrors enabled colliders, bodies and joints into a Bullet world and brings contacts and query
 * hits back to game objects. Components register a record and mostly just mark it dirty; Flush
 * then updates colliders, bodies and joints, in that order, before a step or query uses the world.
 * Step simulates, writes poses to the transforms and reports how this step's pairs differ from the
 * last. A transform's hasChanged flag carries game-side moves in, and is cleared after a physics
 * write so that Bullet's own result is not read back as a move.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// Bullet keeps contact points a little apart from touching; a solid pair counts as touching within
// this gap so resting contacts do not flicker between enter and exit. Triggers need real overlap.
constexpr btScalar kCollisionContactGap = 0.01f;
constexpr btScalar kTriggerContactGap = 0.0f;
// Margin given to convex hulls. The hull's points are not pulled in to make up for it, so the
// shape reaches about 0.01 beyond its mesh.
constexpr btScalar kHullMargin = 0.01f;
constexpr float kScaleTolerance = 1e-5f;
constexpr float kPoseTolerance = 1e-5f;
// Kept as Bullet's user index to tell what an object's user pointer is: a BodyRecord for this
// value, a ColliderRecord for the next. Bullet's default index is -1, so an object without a
// record matches neither.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
// Normalized here, so that no caller has to care whether a transform's rotation has drifted from
// unit length.
btQuaternion ToBt(const Quaternion& q) {
    Quaternion n = q.Normalized();
    return btQuaternion(n.x, n.y, n.z, n.w);
}
Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

bool FiniteQuaternion(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A transform's world pose without its scale, which Bullet bakes into shapes instead.
bool WorldRigid(const Transform& t, btTransform& out) {
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    if (!IsFinite(p) || !FiniteQuaternion(q)) return false;
    out = btTransform(ToBt(q), ToBt(p));
    return true;
}

// Poses count as the same within 1e-5 in position and a quaternion dot of at least 1 - 1e-6, which
// is a turn of about 0.16 degrees. The dot is taken absolute because q and -q are the same
// rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    btScalar d = btFabs(a.getRotation().dot(b.getRotation()));
    return d >= 1.0f - 1e-6f;
}

bool SameScale(const Vector3& a, const Vector3& b) {
    return Mathf::Abs(a.x - b.x) <= kScaleTolerance && Mathf::Abs(a.y - b.y) <= kScaleTolerance &&
           Mathf::Abs(a.z - b.z) <= kScaleTolerance;
}

Vector3 AbsVector(const Vector3& v) {
    return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)};
}
float MaxComponent(const Vector3& v) {
    return Mathf::Max(v.x, Mathf::Max(v.y, v.z));
}

// Number of ancestors, 0 for a root. ParentsFirst sorts bodies by it.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Replaces Bullet's default, which multiplies the two values. With the average a frictionless
// surface still leaves half of the other side's grip: 0.6 against 0 gives 0.3, where the product
// would be 0.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// One behaviour's failure in a contact report is logged and never stops the others.
template <typename F>
void Guarded(Behaviour& b, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' failed: {}", what, b.Name(), e.what());
    } catch (...) {
        Log::Error("{} of '{}' failed", what, b.Name());
    }
}

}  // namespace

// How a collider sits in Bullet: not at all (no shape), as its own collision object (static colliders,
// triggers, concave meshes of kinematic bodies), or as a part of its body's compound shape.
enum class PhysicsPlacement { None, Object, Child };
using Placement = PhysicsPlacement;

struct JointRecord;

// The physics side of one Rigidbody. Bullet moves `rb` in the principal frame while the game
// object has its own frame, and ObjectPose converts between them. `compound` is declared before
// `rb`, so it outlives the body that points at it. The three lists hold plain pointers to records
// that Impl owns, so a record must be unlinked here before it is freed.
struct BodyRecord {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> children;  // parts of the compound shape
    std::vector<ColliderRecord*> objects;   // triggers and concave meshes that ride along as own objects
    std::vector<JointRecord*> joints;
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    // Moment of inertia about the principal axes for the whole mass. This default stands until the
    // first RebuildBody.
    btVector3 inertia{0.1f, 0.1f, 0.1f};
    bool kinematic = false;
    // Starts true, so the first flush works out mass frame, inertia and layers for a new body.
    bool rebuild = true;
    // One bit per layer, joined over all parts, because the broadphase sees the body as a whole.
    // PairAllowed sorts out the single parts later.
    uint32_t layers = 0;    // layers of the compound's parts
    uint32_t collides = 0;  // layers any part collides with
    // Gathered by ApplyForce in acceleration mode, turned into velocity once in Step and then
    // zeroed.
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
    // Held, not merely compared: while this reference lives, a new mesh cannot turn up at the same
    // address and be taken for the old one by BuildChunks.
    SharedPhysicsMesh source;
    Vector3 scale = Vector3::one;
    Vector3 min, max;  // of source, unscaled
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The physics side of one enabled collider. Place sets `placement` and `body`, and Unplace clears
// them. Two flags ask the next flush for work: `resolve` when the attached body or the kind of
// placement may have changed, `rebuildShape` when the geometry itself has. The shape is owned
// here, and Bullet only points at it, so it must leave the world before it is replaced.
struct ColliderRecord {
    Collider* collider = nullptr;
    // The collider's instance id. It orders the two sides of a pair and settles ties between query
    // hits, so neither depends on memory addresses.
    uint64_t id = 0;
    BodyRecord* body = nullptr;
    Placement placement = Placement::None;
    bool trigger = false;
    bool hull = false;  // a mesh built as its convex hull
    int layer = 0;
    bool resolve = true;
    bool rebuildShape = true;
    // Holds the warning to one for each record, however often the collider is placed again.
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
    // Weight of this part when RebuildBody shares out the body's mass. A mesh uses the volume of
    // its bounding box, not its true volume.
    double volume = 1.0;
    float innerRadius = 0.0f;  // largest sphere that fits inside, for the continuous sweep
    std::unique_ptr<btCollisionObject> object;
};

// The physics side of one joint. `own` and `connected` are set only while a constraint exists.
// `dirty` asks the next flush to try building, and stays set as long as a needed body is missing.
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

namespace {

// What the pair rules need to know about one side, in the same form for a whole body or a single
// collider, so that the broadphase filter, contact gathering and the motion sweep share MayPair.
struct Side {
    const BodyRecord* body;
    bool trigger;
    bool dynamic;
    uint32_t layers;
    uint32_t collides;
};

// The layer is used as a bit index, so it has to lie in 0..31. A collider without a body is never
// dynamic.
Side SideOfCollider(const ColliderRecord& c) {
    return {c.body, c.trigger, c.body && !c.body->kinematic, 1u << c.layer, Layers::CollisionMaskOf(c.layer)};
}

// A body answers with the union of its parts and is no trigger, since triggers are objects of
// their own. Callers check the user index first: whatever is not a body is read as a collider
// here.
Side SideOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        return {b, false, !b->kinematic, b->layers, b->collides};
    }
    return SideOfCollider(*static_cast<const ColliderRecord*>(o->getUserPointer()));
}

// Two sides pair only if at least one has a body, they do not belong to the same body, and each
// side's mask accepts the other's layers. Two solids also need a dynamic side, as static and
// kinematic things do not push each other. A trigger has no such need, so a kinematic body passing
// through a static trigger is reported.
bool MayPair(const Side& a, const Side& b) {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if (!(a.collides & b.layers) || !(b.collides & a.layers)) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return true;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The casts in SideOfObject hold only for objects that carry one of the two record kinds.
        if (a->getUserIndex() <= 0 || b->getUserIndex() <= 0) return false;
        return MayPair(SideOfObject(a), SideOfObject(b));
    }
};

using PairKey = std::pair<uint64_t, uint64_t>;

// What is remembered of a touching pair until the next step. Refs are kept in place of record
// pointers, and are checked when they are read.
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

// One touching pair of the step just run. The record pointers may be used only until reports are
// delivered, because a behaviour can remove a collider and free its record.
struct PairNow {
    bool trigger = false;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    std::vector<ContactSample> contacts;
};

}  // namespace

struct Physics::Impl {
    explicit Impl(Physics& owner)
        : physics(owner),
          dispatcher(&config),
          world(&dispatcher, &broadphase, &solver, &config),
          matrixVersion(Layers::MatrixVersion()) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(owner._gravity));
        world.getSolverInfo().m_numIterations = 10;  // Bullet's default; the ragdoll chain rests stably at it
        // These two callbacks are globals of Bullet, so they hold for every Bullet world in the
        // process.
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
    }

    ~Impl() {
        // Components normally leave before the World drops its subsystems; anything still here is
        // taken out of Bullet before the world that references it goes.
        for (auto& j : joints) {
            // Joints leave first, then colliders, then bodies: DestroyConstraint edits the joint
            // lists of the bodies, and Unplace still reaches into a body's compound.
            DestroyConstraint(*j);
            if (j->joint) j->joint->_record = nullptr;
        }
        for (auto& c : colliders) {
            Unplace(*c);
            if (c->collider) c->collider->_record = nullptr;
        }
        for (auto& b : bodies) {
            world.removeRigidBody(b->rb.get());
            if (b->body) b->body->_record = nullptr;
        }
    }

    Physics& physics;
    // The world keeps pointers to the four members before it, so the order of declaration matters:
    // members are destroyed in reverse, and the world goes before the parts it uses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    // Pairs that touched in the last step, keyed by instance ids with the lower one first.
    // ReportContacts compares the next step's pairs with these.
    std::map<PairKey, PairState> pairs;
    uint32_t matrixVersion;
    // Lets Interpolate return at once when no body asks for it. ApplyBodyMode raises it, and a
    // pass of Interpolate that finds no such body lowers it.
    bool anyInterpolation = false;
    // Length of the last step, the fallback when Time gives no fixed step length.
    float lastStep = 0.02f;

    // Scratch reused by the queries.
    std::vector<std::pair<ColliderRecord*, RaycastHit>> scratchHits;
    std::unordered_set<const ColliderRecord*> scratchSet;

    // ---- lookups ----

    static BodyRecord* RecordOf(Rigidbody* body) { return body ? body->_record : nullptr; }

    // The collider of a hit: a compound body's part is named by its child index.
    static ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) {
        if (!o) return nullptr;
        if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObject) return nullptr;
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        // A hit that carries no child index, or an index beyond the parts, names no collider.
        // Callers skip such hits.
        if (childIndex < 0 || childIndex >= b->compound->getNumChildShapes()) return nullptr;
        return static_cast<ColliderRecord*>(b->compound->getChildShape(childIndex)->getUserPointer());
    }

    // Bullet's pose is object pose times principal frame, so undoing the principal gives the
    // object's pose. With the centre of mass 1 above the object's origin and no turn, a Bullet
    // position at height 3 means an object at height 2.
    static btTransform ObjectPose(const BodyRecord& b) {
        return b.rb->getCenterOfMassTransform() * b.principal.inverse();
    }

    // World pose of the shape itself, wherever the collider is placed. A part is found by
    // searching the compound, because Bullet fills the gap left by a removed child with the last
    // one, and a stored index would go stale. An unplaced collider falls back to its transform.
    btTransform ShapeWorldPose(const ColliderRecord& c) const {
        if (c.placement == Placement::Object) return c.object->getWorldTransform();
        if (c.placement == Placement::Child) {
            for (int i = 0; i < c.body->compound->getNumChildShapes(); ++i)
                if (c.body->compound->getChildShape(i) == c.shape.get())
                    return c.body->rb->getCenterOfMassTransform() * c.body->compound->getChildTransform(i);
        }
        btTransform t;
        if (!WorldRigid(c.collider->GetTransform(), t)) t.setIdentity();
        return t * c.offset;
    }

    // ---- waking ----

    struct WakeCallback : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
            return true;
        }
    };

    // Bodies resting on something that moves or goes away must not sleep on in mid-air.
    void WakeAround(const btCollisionObject& o) {
        btVector3 min, max;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
        // The box is grown by 0.05 on each side, so bodies that rest with a small gap are found as
        // well.
        btVector3 pad(0.05f, 0.05f, 0.05f);
        WakeCallback cb;
        broadphase.aabbTest(min - pad, max + pad, cb);
    }

    // ---- shapes ----

    bool WantsHull(const ColliderRecord& c, const BodyRecord* body, bool trigger) const {
        // The cast holds only for mesh colliders, and UpdateCollider checks the shape before it
        // calls. A hull is wanted on request or for a solid part of a dynamic body; a trigger
        // keeps its triangles.
        auto& mesh = static_cast<const MeshCollider&>(*c.collider);
        return mesh.Convex() || (!trigger && body && !body->kinematic);
    }

    // Builds the Bullet shape from the component's parameters with the world scale baked in, and
    // clears what the last shape left behind. The collider must be unplaced, since Bullet would
    // otherwise keep a pointer to the shape freed here. A refused mesh leaves `shape` null, and
    // Place then keeps the collider out of the world.
    void BuildShape(ColliderRecord& c, bool hull, const Vector3& scale) {
        // The shape goes before the arrays it reads. meshParts is left alone, so that BuildChunks
        // can take over the trees of unchanged chunks.
        c.shape.reset();
        c.meshArray.reset();
        c.meshVertices.clear();
        c.meshIndices.clear();
        c.hullPlanes.clear();
        c.offset.setIdentity();
        c.volume = 0.0;
        c.builtScale = scale;
        c.hull = hull;
        c.rebuildShape = false;
        // Sizes use the absolute scale and centres the signed one: a mirroring scale moves the
        // offset to the other side but must not make a size negative.
        Vector3 s = AbsVector(scale);
        Collider& col = *c.collider;
        switch (col.Shape()) {
            case ColliderShape::Box: {
                auto& box = static_cast<BoxCollider&>(col);
                Vector3 half = Vector3::Scale(box.Size(), s) * 0.5f;
                // A box with a zero size on some axis keeps a half size of 1e-4 there, so the
                // shape is never entirely flat.
                half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
                auto shape = std::make_unique<btBoxShape>(ToBt(half));
                // The margin is capped at 0.04, Bullet's usual value, and at a fifth of the
                // smallest half size, so that it cannot fill a thin box. A half size of 0.05 gives
                // a margin of 0.01.
                shape->setMargin(std::min<btScalar>(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
                c.shape = std::move(shape);
                c.offset.setOrigin(ToBt(Vector3::Scale(box.Center(), scale)));
                c.volume = 8.0 * half.x * half.y * half.z;
                c.innerRadius = std::min({half.x, half.y, half.z});
                break;
            }
            case ColliderShape::Sphere: {
                auto& sphere = static_cast<SphereCollider&>(col);
                // A sphere cannot be stretched, so the largest scale axis sets its radius: a scale
                // of (1, 2, 1) doubles it.
                float r = Mathf::Max(sphere.Radius() * MaxComponent(s), 1e-4f);
                c.shape = std::make_unique<btSphereShape>(r);
                c.offset.setOrigin(ToBt(Vector3::Scale(sphere.Center(), scale)));
                c.volume = 4.0 / 3.0 * Mathf::PI * r * r * r;
                c.innerRadius = r;
                break;
            }
            case ColliderShape::Capsule: {
                auto& capsule = static_cast<CapsuleCollider&>(col);
                int axis = capsule.Direction();
                // The radius follows the larger of the two scales across the capsule's axis, while
                // the scale along the axis changes only the height.
                float across = axis == 0 ? Mathf::Max(s.y, s.z)
                                         : (axis == 1 ? Mathf::Max(s.x, s.z) : Mathf::Max(s.x, s.y));
                float r = Mathf::Max(capsule.Radius() * across, 1e-4f);
                // The component's height includes both caps, and Bullet wants only the cylinder
                // between them. Height 2 with radius 0.5 leaves a cylinder of 1; height 0.8 with
                // that radius is raised to 1, which leaves a cylinder of 0, a sphere.
                float height = Mathf::Max(capsule.Height() * s[axis], 2.0f * r);
                float cylinder = height - 2.0f * r;
                if (axis == 0)
                    c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 1)
                    c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                else
                    c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                c.offset.setOrigin(ToBt(Vector3::Scale(capsule.Center(), scale)));
                c.volume = Mathf::PI * r * r * (cylinder + 4.0 / 3.0 * r);
                c.innerRadius = r;
                break;
            }
            case ColliderShape::Mesh:
                BuildMesh(c, static_cast<MeshCollider&>(col), hull, scale);
                break;
        }
        // Compound children are traced back to their collider through this pointer, in ColliderOf,
        // RebuildBody and the overlap query.
        if (c.shape) c.shape->setUserPointer(&c);
    }

    // Builds one hull around the points of all parts, or one triangle tree for a single mesh;
    // chunks that keep their triangles go to BuildChunks. On bad data it logs an error and returns
    // with no shape set.
    void BuildMesh(ColliderRecord& c, MeshCollider& collider, bool hull, const Vector3& scale) {
        // A single mesh is a list of one; null and empty chunks take no part.
        std::vector<const PhysicsMesh*> parts;
        const std::vector<SharedPhysicsMesh>& chunks = collider.MeshChunks();
        const bool chunked = !chunks.empty();
        if (chunked && !hull) {
            BuildChunks(c, collider, scale);
            return;
        }
        // No chunk trees are used past this point. Place takes a non-empty meshParts as the sign
        // of a concave mesh, so leftovers would keep a hull from joining its body's compound.
        c.meshParts.clear();
        std::string problem;
        auto check = [&](const PhysicsMesh& mesh) {
            // An empty string means usable data. Triangles are required only in the concave case,
            // because a hull is made from the points alone.
            std::string p = mesh.Problem();
            if (p.empty() && !hull && mesh.indices.empty()) p = "a concave mesh needs triangles";
            return p;
        };
        if (collider.Mesh()) {
            parts.push_back(collider.Mesh().get());
            problem = check(*parts[0]);
        }
        for (size_t i = 0; i < chunks.size() && problem.empty(); ++i) {
            if (!chunks[i] || chunks[i]->positions.empty()) continue;
            parts.push_back(chunks[i].get());
            if (std::string p = check(*chunks[i]); !p.empty()) problem = fmt::format("chunk {}: {}", i, p);
        }
        if (parts.empty()) return;
        if (!problem.empty()) {
            Log::Error("MeshCollider '{}': mesh refused: {}", collider.Name(), problem);
            return;
        }
        Vector3 min, max;
        // Starts from the first part's box, not from zero, so that a mesh far from its origin does
        // not get a box stretched back to it.
        parts[0]->Bounds(min, max);
        for (const PhysicsMesh* part : parts) {
            Vector3 lo, hi;
            part->Bounds(lo, hi);
            min = Vector3::Min(min, lo);
            max = Vector3::Max(max, hi);
        }
        Vector3 size = AbsVector(Vector3::Scale(max - min, scale));
        // Held above zero, so that a flat mesh still takes a share, however small, of its body's
        // mass.
        c.volume = std::max(1e-9, static_cast<double>(size.x) * size.y * size.z);
        // Half the radius of the largest sphere in the bounding box, since a mesh may not fill its
        // box. A thinnest extent of 0.4 gives 0.1.
        c.innerRadius = 0.25f * std::min({size.x, size.y, size.z});
        if (hull) {
            std::vector<float> coords;
            int points = 0;
            for (const PhysicsMesh* part : parts) {
                for (const Vector3& p : part->positions) {
                    Vector3 q = Vector3::Scale(p, scale);
                    coords.insert(coords.end(), {q.x, q.y, q.z});
                }
                points += static_cast<int>(part->positions.size());
            }
            btConvexHullComputer computer;
            // The last two arguments are the amount to shrink the hull by and its limit. Zero
            // keeps the faces at the points' own positions.
            computer.compute(coords.data(), 3 * sizeof(float), points, 0.0f, 0.0f);
            if (computer.vertices.size() == 0) {
                Log::Error("MeshCollider '{}': mesh refused: its points have no hull", collider.Name());
                return;
            }
            auto shape = std::make_unique<btConvexHullShape>();
            btVector3 centroid(0, 0, 0);
            for (int i = 0; i < computer.vertices.size(); ++i) {
                // The false puts off the bounding box update, which is done once after the loop
                // rather than for each point.
                shape->addPoint(computer.vertices[i], false);
                centroid += computer.vertices[i];
            }
            shape->recalcLocalAabb();
            shape->setMargin(kHullMargin);
            centroid /= static_cast<btScalar>(computer.vertices.size());
            // Collects one plane for each face, for the inside test in Contains. Three corners
            // that follow each other on the face give the normal, which is turned away from the
            // centroid so that it points outward. A top face at y = 1 becomes (0, 1, 0, -1), which
            // is negative for points below it.
            for (int f = 0; f < computer.faces.size(); ++f) {
                const btConvexHullComputer::Edge* e = &computer.edges[computer.faces[f]];
                const btVector3& a = computer.vertices[e->getSourceVertex()];
                const btConvexHullComputer::Edge* e2 = e->getNextEdgeOfFace();
                const btVector3& b = computer.vertices[e2->getSourceVertex()];
                const btVector3& d = computer.vertices[e2->getNextEdgeOfFace()->getSourceVertex()];
                btVector3 n = (b - a).cross(d - a);
                if (n.length2() < 1e-18f) continue;
                n.normalize();
                if (n.dot(centroid - a) > 0) n = -n;
                c.hullPlanes.emplace_back(n.x(), n.y(), n.z(), -n.dot(a));
            }
            c.shape = std::move(shape);
            return;
        }
        ColliderMeshPart single;
        // The tree points into the part's vertex and index storage. Moving the vectors and the
        // array object to the record leaves their heap blocks where they are, so those pointers
        // stay good after `single` is gone.
        BuildPart(single, *parts[0], scale);
        c.meshVertices = std::move(single.vertices);
        c.meshIndices = std::move(single.indices);
        c.meshArray = std::move(single.array);
        c.shape = std::move(single.shape);
    }

    // One tree per chunk under a compound; a chunk handed over again unchanged (same pointer, same scale)
    // keeps its tree. A chunk with bad data is left out, with an error.
    void BuildChunks(ColliderRecord& c, MeshCollider& collider, const Vector3& scale) {
        const std::vector<SharedPhysicsMesh>& chunks = collider.MeshChunks();
        std::vector<std::unique_ptr<ColliderMeshPart>> old;
        // Old parts are held here until the function returns, so unchanged ones can be moved over
        // and the rest are freed. The compound that pointed at them is already gone, since
        // BuildShape drops the shape first.
        old.swap(c.meshParts);
        // Parts keep the index of their chunk, with null where a chunk was skipped. Reuse compares
        // position by position, so a chunk that moves to another place in the list is built anew.
        c.meshParts.resize(chunks.size());
        // The true gives the compound a tree over its children, so that a test need not visit each
        // chunk.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(chunks.size()));
        btTransform identity = btTransform::getIdentity();
        Vector3 min = Vector3::zero, max = Vector3::zero;
        bool any = false;
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (!chunks[i] || chunks[i]->positions.empty()) continue;
            std::unique_ptr<ColliderMeshPart>& part = c.meshParts[i];
            if (i < old.size() && old[i] && old[i]->source == chunks[i] && SameScale(old[i]->scale, scale)) {
                part = std::move(old[i]);
            } else {
                std::string problem = chunks[i]->Problem();
                if (problem.empty() && chunks[i]->indices.empty()) problem = "a concave mesh needs triangles";
                if (!problem.empty()) {
                    Log::Error("MeshCollider '{}': chunk {} refused: {}", collider.Name(), i, problem);
                    continue;
                }
                part = std::make_unique<ColliderMeshPart>();
                part->source = chunks[i];
                part->scale = scale;
                chunks[i]->Bounds(part->min, part->max);
                BuildPart(*part, *chunks[i], scale);
            }
            // A part names the whole collider's record, as it has none of its own. The overlap
            // query tells the two apart by comparing the shape with the record's shape.
            part->shape->setUserPointer(&c);
            // The vertices are already scaled and in the collider's space, so the chunks all sit
            // at identity.
            compound->addChildShape(identity, part->shape.get());
            // The first accepted chunk starts the box. Starting from zero would stretch it to the
            // origin.
            min = any ? Vector3::Min(min, part->min) : part->min;
            max = any ? Vector3::Max(max, part->max) : part->max;
            any = true;
        }
        // With no usable chunk the shape stays null and the collider takes no place in the world.
        if (!any) return;
        Vector3 size = AbsVector(Vector3::Scale(max - min, scale));
        c.volume = std::max(1e-9, static_cast<double>(size.x) * size.y * size.z);
        c.innerRadius = 0.25f * std::min({size.x, size.y, size.z});
        c.shape = std::move(compound);
    }

    // Bakes the scale into a copy of the vertices and builds a triangle tree over them. The tree
    // reads the part's vectors in place, so the storage must neither move nor be resized while the
    // shape lives.
    static void BuildPart(ColliderMeshPart& part, const PhysicsMesh& mesh, const Vector3& scale) {
        // An odd number of negative axes mirrors the mesh: (-1, 1, 1) does, (-1, -1, 1) is only a
        // half turn.
        bool mirrored = scale.x * scale.y * scale.z < 0.0f;
        part.vertices.reserve(mesh.positions.size() * 3);
        for (const Vector3& p : mesh.positions) {
            Vector3 q = Vector3::Scale(p, scale);
            part.vertices.insert(part.vertices.end(), {q.x, q.y, q.z});
        }
        part.indices.reserve(mesh.indices.size());
        // The i + 2 bound leaves out an incomplete triangle at the end of the list.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            // A mirroring scale turns the winding over; swap two corners to keep front faces in front.
            int a = static_cast<int>(mesh.indices[i]), b = static_cast<int>(mesh.indices[i + 1]),
                d = static_cast<int>(mesh.indices[i + 2]);
            if (mirrored) std::swap(b, d);
            part.indices.insert(part.indices.end(), {a, b, d});
        }
        part.array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(part.indices.size() / 3), part.indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.positions.size()), part.vertices.data(),
            3 * static_cast<int>(sizeof(btScalar)));
        // The constructor builds the tree at once, which is the costly part that chunk reuse
        // avoids. The true asks for compressed node boxes, which take less memory.
        part.shape = std::make_unique<btBvhTriangleMeshShape>(part.array.get(), true);
    }

    // Point inside a convex collider (rays that start inside it do not hit it).
    bool Contains(const ColliderRecord& c, const btVector3& worldPoint) const {
        // A triangle mesh is a surface without an inside, so a ray that starts within it can still
        // hit it.
        if (!c.shape || c.shape->isConcave()) return false;
        btVector3 p = ShapeWorldPose(c).invXform(worldPoint);
        constexpr btScalar eps = 1e-5f;
        switch (c.shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                btVector3 h = static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin();
                return btFabs(p.x()) <= h.x() + eps && btFabs(p.y()) <= h.y() + eps &&
                       btFabs(p.z()) <= h.z() + eps;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                return p.length() <= static_cast<const btSphereShape&>(*c.shape).getRadius() + eps;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto& cap = static_cast<const btCapsuleShape&>(*c.shape);
                int up = cap.getUpAxis();
                btVector3 q = p;
                // Along the capsule's axis only the part beyond the cylinder counts, which turns
                // the length of q into the distance from the axis segment. With a half height of
                // 0.5, a point 0.8 along the axis keeps 0.3.
                q[up] = std::max<btScalar>(0, btFabs(p[up]) - cap.getHalfHeight());
                return q.length() <= cap.getRadius() + eps;
            }
            default:
                for (const btVector4& plane : c.hullPlanes)
                    if (plane.x() * p.x() + plane.y() * p.y() + plane.z() * p.z() + plane.w() > eps)
                        return false;
                // No planes means a shape without a known inside, such as a compound of chunks,
                // and the answer is then no.
                return !c.hullPlanes.empty();
        }
    }

    // ---- placement ----

    btTransform ObjectWorldPose(const ColliderRecord& c) const {
        // An object that rides on a body takes its place from the simulated pose, not from the
        // transform, which may be showing an interpolated one. The offset comes last because it is
        // given in the collider's own frame.
        if (c.body) return ObjectPose(*c.body) * c.localToBody * c.offset;
        btTransform t;
        if (!WorldRigid(c.collider->GetTransform(), t)) t.setIdentity();
        return t * c.offset;
    }

    // Pose of the collider's object in the body object's frame, without scale. One shared object
    // gives an exact identity with no rounding. On a non-finite pose it returns false and leaves
    // `out` as it was, so the caller decides what to fall back to.
    static bool RelativePose(const Transform& bodyTransform, const Transform& colliderTransform,
                             btTransform& out) {
        if (&bodyTransform == &colliderTransform) {
            out.setIdentity();
            return true;
        }
        btTransform b, c;
        if (!WorldRigid(bodyTransform, b) || !WorldRigid(colliderTransform, c)) return false;
        out = b.inverse() * c;
        return true;
    }

    // A compound has a single friction and restitution for the whole body, so a changed part asks
    // for a rebuild that averages them again. A separate object takes the values directly, and an
    // unplaced collider gets them when it is placed.
    void ApplyMaterial(ColliderRecord& c) {
        if (c.placement == Placement::Object) {
            c.object->setFriction(c.collider->Friction());
            c.object->setRestitution(c.collider->Bounciness());
        } else if (c.placement == Placement::Child) {
            c.body->rebuild = true;
        }
    }

    // Puts a built shape into Bullet: a solid convex shape with a body joins that body's compound,
    // and the others get an object of their own. The collider must be unplaced first. Without a
    // shape, body and trigger state are still recorded, so that the next UpdateCollider does not
    // see them as changes.
    void Place(ColliderRecord& c, BodyRecord* body, bool trigger) {
        c.body = body;
        c.trigger = trigger;
        c.placement = Placement::None;
        if (!c.shape) return;
        if (body && !RelativePose(body->body->GetTransform(), c.collider->GetTransform(), c.localToBody))
            c.localToBody.setIdentity();
        // A chunked mesh is a compound of concave parts: placed like a concave mesh.
        const bool concave = c.shape->isConcave() || !c.meshParts.empty();
        if (body && !trigger && !concave) {
            c.placement = Placement::Child;
            // The transform given here is provisional. RebuildBody works out each child's final
            // one from localToBody and the new centre of mass.
            body->compound->addChildShape(c.offset, c.shape.get());
            body->children.push_back(&c);
            body->rebuild = true;
            return;
        }
        c.placement = Placement::Object;
        btTransform pose = ObjectWorldPose(c);
        if (body && !trigger) {
            // A concave mesh moving with a kinematic body: a kinematic object of its own, so Bullet
            // gives it the body's velocity when it pushes.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setCenterOfMassTransform(pose);
            rb->setUserPointer(&c);
            rb->setUserIndex(kColliderObject);
            world.addRigidBody(rb.get());
            // Bullet works out the velocity of a kinematic object only while it is not asleep, so
            // this one must never be put to sleep.
            rb->forceActivationState(DISABLE_DEACTIVATION);
            c.object = std::move(rb);
        } else {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(c.shape.get());
            o->setWorldTransform(pose);
            o->setInterpolationWorldTransform(pose);
            o->setUserPointer(&c);
            o->setUserIndex(kColliderObject);
            if (trigger)
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get());
            // Triggers stay awake so they see bodies that sleep inside them; static solids sleep like
            // Bullet's own static bodies.
            o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            c.object = std::move(o);
        }
        // Runs after the object is stored, because the friction and restitution are set through
        // c.object.
        ApplyMaterial(c);
        if (body) body->objects.push_back(&c);
        // Bodies may be asleep where the new object appears, and would not react to it until
        // woken.
        WakeAround(*c.object);
    }

    // Reverses Place: takes the collider out of Bullet and out of its body's lists, and leaves it
    // with no placement. The shape is kept, so a collider that only changes body can be placed
    // again without building it anew. An unplaced collider just has its body pointer cleared.
    void Unplace(ColliderRecord& c) {
        if (c.placement == Placement::Child) {
            BodyRecord& b = *c.body;
            b.compound->removeChildShape(c.shape.get());
            b.children.erase(std::remove(b.children.begin(), b.children.end(), &c), b.children.end());
            b.rebuild = true;
            WakeAround(*b.rb);
        } else if (c.placement == Placement::Object) {
            // Neighbours are woken first, while the object still has a shape and a pose to
            // measure.
            WakeAround(*c.object);
            if (auto* rb = btRigidBody::upcast(c.object.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(c.object.get());
            c.object.reset();
            if (c.body) {
                auto& list = c.body->objects;
                list.erase(std::remove(list.begin(), list.end(), &c), list.end());
            }
        }
        c.placement = Placement::None;
        c.body = nullptr;
    }

    // Brings a separate object to where its body or transform now is. Compound parts are passed
    // over, since they move with the body.
    void MoveObject(ColliderRecord& c) {
        if (c.placement != Placement::Object) return;
        btTransform pose = ObjectWorldPose(c);
        if (auto* rb = btRigidBody::upcast(c.object.get())) {
            // Kinematic: only the target, so the step sees the motion as velocity.
            rb->setWorldTransform(pose);
        } else {
            c.object->setWorldTransform(pose);
            c.object->setInterpolationWorldTransform(pose);
        }
        // The broadphase box is updated right away, so a query made before the next step finds the
        // object in its new place.
        world.updateSingleAabb(c.object.get());
        // Only static objects wake what is around them here. Those on a body are moved after each
        // awake step, and waking their surroundings each time would keep neighbours from ever
        // falling asleep.
        if (!c.body) WakeAround(*c.object);
    }

    void MoveBodyObjects(BodyRecord& b) {
        for (ColliderRecord* c : b.objects) MoveObject(*c);
    }

    // Bullet remembers which pairs passed the filter. Making the proxy anew drops this object's
    // pairs, so they are judged again by the current layers and body state. An object outside the
    // world has no proxy and nothing to refresh.
    void RefreshPairs(btCollisionObject& o) {
        if (o.getBroadphaseHandle()) world.refreshBroadphaseProxy(&o);
    }

    void RefreshBodyPairs(BodyRecord& b) {
        RefreshPairs(*b.rb);
        for (ColliderRecord* c : b.objects) RefreshPairs(*c->object);
    }

    // Drops what is remembered of one collider. No exit is reported for those pairs, and a pair
    // that still touches counts as an enter at the next step.
    void ForgetPairs(uint64_t id) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->first.first == id || it->first.second == id)
                it = pairs.erase(it);
            else
                ++it;
        }
    }

    // Brings one record in line with its component. A change of geometry, body, trigger state or
    // hull use takes the collider out and places it again; otherwise a moved collider only gets a
    // new pose. `moved` says that the transform has changed since the last flush.
    void UpdateCollider(ColliderRecord& c, bool moved) {
        Collider& col = *c.collider;
        Transform& t = col.GetTransform();
        BodyRecord* want = RecordOf(col.AttachedRigidbody());
        bool trigger = col.IsTrigger();
        Vector3 scale = t.LossyScale();
        if (!IsFinite(scale)) {
            Log::Error("Collider '{}': non-finite scale; left where it was", col.Name());
            return;
        }
        // Scale is baked into the shape, so a new scale needs a new shape, while a move or a turn
        // does not.
        if (moved && !SameScale(scale, c.builtScale)) c.rebuildShape = true;
        bool hull = col.Shape() == ColliderShape::Mesh && WantsHull(c, want, trigger);
        if (c.resolve || c.rebuildShape || want != c.body || trigger != c.trigger || hull != c.hull ||
            (c.placement == Placement::None && c.shape)) {
            if (hull && !static_cast<MeshCollider&>(col).Convex() && !c.warnedConcave) {
                Log::Warning("MeshCollider '{}': a concave mesh on a dynamic body is used as its convex hull",
                             col.Name());
                c.warnedConcave = true;
            }
            Unplace(c);
            // A collider that only changes body or trigger state keeps its shape. It is built
            // again for new geometry, for a switch between hull and triangles, or when there is
            // none.
            if (c.rebuildShape || hull != c.hull || !c.shape) BuildShape(c, hull, scale);
            Place(c, want, trigger);
            c.resolve = false;
            return;
        }
        if (!moved || c.placement == Placement::None) return;
        if (c.body) {
            btTransform rel;
            if (!RelativePose(c.body->body->GetTransform(), t, rel)) {
                Log::Error("Collider '{}': non-finite pose refused", col.Name());
                return;
            }
            // When a collider moves together with its body its place on the body stays the same.
            // Without this test, each move of a body by game code would rebuild its compound.
            if (SamePose(rel, c.localToBody)) return;
            c.localToBody = rel;
            if (c.placement == Placement::Child)
                c.body->rebuild = true;
            else
                MoveObject(c);
        } else {
            btTransform pose;
            // The pose is worked out here only to refuse a non-finite one; MoveObject reads the
            // transform again.
            if (!WorldRigid(t, pose)) {
                Log::Error("Collider '{}': non-finite pose refused", col.Name());
                return;
            }
            MoveObject(c);
        }
    }

    // ---- bodies ----

    void ApplyBodyMode(BodyRecord& b) {
        // Copies the component's settings to the Bullet body: mass, gravity, frozen axes,
        // detection mode and activation. It sets no pose or velocity. It does wake a dynamic body,
        // so that a changed setting takes effect at once.
        Rigidbody& r = *b.body;
        btRigidBody& rb = *b.rb;
        int flags = rb.getCollisionFlags();
        if (b.kinematic) {
            rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A mass of zero also sets Bullet's static flag, and the non-zero mass in the other
            // branch clears it again, which makes the switch work in both directions.
            rb.setMassProps(0, btVector3(0, 0, 0));
        } else {
            rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(r.Mass(), b.inertia);
        }
        rb.updateInertiaTensor();
        // Gravity is set for each body because AddBody shuts out the world's own value. That is
        // what lets UseGravity differ from body to body.
        rb.setGravity(r.UseGravity() && !b.kinematic ? ToBt(physics._gravity) : btVector3(0, 0, 0));
        auto c = r.Constraints();
        // A factor of 0 cancels motion on that axis and 1 leaves it as it is.
        auto free = [&](RigidbodyConstraints f) { return HasAny(c, f) ? 0.0f : 1.0f; };
        rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
        rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
        // Step applies drag itself after the simulation, so Bullet's damping is switched off to
        // keep it from being applied twice.
        rb.setDamping(0, 0);
        // A body may fall asleep once both its linear and its angular speed are below 0.05.
        rb.setSleepingThresholds(0.05f, 0.05f);
        if (r.DetectionMode() == CollisionDetectionMode::Discrete || b.kinematic) {
            rb.setCcdMotionThreshold(0);
            rb.setCcdSweptSphereRadius(0);
        } else {
            // Sweep a sphere that fits inside the thinnest part, whenever a step moves the body
            // further than that part is thick.
            float radius = 0.0f;
            for (ColliderRecord* c : b.children)
                radius = radius == 0.0f ? c->innerRadius : Mathf::Min(radius, c->innerRadius);
            // The floor also covers a body without parts, for which the loop leaves a radius of 0.
            radius = Mathf::Max(radius, 0.01f);
            rb.setCcdMotionThreshold(radius);
            rb.setCcdSweptSphereRadius(radius);
        }
        if (b.kinematic) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Bullet's ordinary state setter, which activate uses, leaves DISABLE_DEACTIVATION in
            // place. A body that was kinematic therefore needs the forced change, or it would
            // never sleep again.
            if (rb.getActivationState() == DISABLE_DEACTIVATION || rb.getActivationState() == ISLAND_SLEEPING)
                rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        anyInterpolation = anyInterpolation || r.Interpolation() != RigidbodyInterpolation::None;
    }

    // Works out mass distribution, centre of mass, inertia, material and layers from the
    // compound's parts without moving the object. Mass is shared by volume, Bullet finds the
    // principal frame, and the parts are then expressed in that frame. It has to run after the
    // colliders are updated, because it reads each part's localToBody, volume and layer.
    void RebuildBody(BodyRecord& b) {
        b.rebuild = false;
        // Read with the old principal frame. The body is set from this pose and the new frame
        // below, so a shifted centre of mass does not shift the object.
        btTransform pose = ObjectPose(b);
        btCompoundShape& compound = *b.compound;
        int n = compound.getNumChildShapes();
        uint32_t layers = 0, collides = 0;
        btScalar friction = 0, restitution = 0;
        std::vector<btTransform> frames(n);
        std::vector<btScalar> masses(n);
        double total = 0;
        for (int i = 0; i < n; ++i) {
            auto* c = static_cast<ColliderRecord*>(compound.getChildShape(i)->getUserPointer());
            frames[i] = c->localToBody * c->offset;
            layers |= 1u << c->layer;
            collides |= Layers::CollisionMaskOf(c->layer);
            // Material values are averaged over the number of parts, not by volume, so a small
            // part counts as much as a large one.
            friction += c->collider->Friction();
            restitution += c->collider->Bounciness();
            total += c->volume;
        }
        btTransform principal = btTransform::getIdentity();
        btVector3 inertia(0.1f, 0.1f, 0.1f);
        float mass = b.body->Mass();
        if (n > 0) {
            for (int i = 0; i < n; ++i) {
                auto* c = static_cast<ColliderRecord*>(compound.getChildShape(i)->getUserPointer());
                // With a mass of 8, parts of volume 3 and 1 get 6 and 2. If no part has volume,
                // each takes an equal share.
                masses[i] = total > 0 ? static_cast<btScalar>(mass * c->volume / total) : mass / n;
                compound.updateChildTransform(i, frames[i], false);
            }
            compound.recalculateLocalAabb();
            // Bullet reads the children in the object's frame, as the loop above left them.
            // Afterwards they are moved into the principal frame, because Bullet takes a body's
            // origin as its centre of mass.
            compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            for (int i = 0; i < n; ++i)
                compound.updateChildTransform(i, principal.inverse() * frames[i], false);
            compound.recalculateLocalAabb();
            b.rb->setFriction(friction / n);
            b.rb->setRestitution(restitution / n);
        } else {
            // A body without parts gets a moment of 0.1 for each unit of mass on all axes, so
            // torque still turns it at a finite rate.
            inertia *= mass;
        }
        // Guard against a degenerate part (a flat box) giving a zero moment, which Bullet would take
        // as infinite inertia on that axis.
        for (int k = 0; k < 3; ++k) inertia[k] = std::max<btScalar>(inertia[k], 1e-6f * mass);
        // Compared before the new frame is stored, since the joints need to know below whether it
        // moved.
        bool principalMoved = !SamePose(principal, b.principal);
        b.principal = principal;
        b.inertia = inertia;
        bool pairsChanged = layers != b.layers || collides != b.collides;
        b.layers = layers;
        b.collides = collides;
        // Comes after the inertia is stored, which it hands to Bullet along with the mass.
        ApplyBodyMode(b);
        b.rb->setCenterOfMassTransform(pose * principal);
        world.updateSingleAabb(b.rb.get());
        // Pairs kept by the broadphase were filtered with the old layers, so they are judged again
        // only when those changed.
        if (pairsChanged) RefreshPairs(*b.rb);
        WakeAround(*b.rb);
        MoveBodyObjects(b);
        // Joints store their frames relative to the objects, but a Bullet constraint holds them
        // relative to the centres of mass. Once one of those moves, the constraint has to be made
        // again.
        if (principalMoved)
            for (JointRecord* j : b.joints) j->dirty = true;
    }

    // Takes over a pose given from outside the simulation, as the pose of the object. A kinematic
    // body receives it as a target, and the step turns the distance into velocity; a dynamic body
    // jumps there, wakes and keeps its velocity.
    void TeleportBody(BodyRecord& b, const btTransform& pose) {
        if (b.kinematic) {
            b.rb->setWorldTransform(pose * b.principal);
        } else {
            b.rb->setCenterOfMassTransform(pose * b.principal);
            b.rb->activate(true);
        }
        // Both poses are set alike, so interpolation does not draw the body sliding across the
        // jump.
        b.previousPose = b.currentPose = pose;
        world.updateSingleAabb(b.rb.get());
        MoveBodyObjects(b);
    }

    void WritePose(BodyRecord& b, const btTransform& pose) {
        Transform& t = b.body->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Cleared so that the next flush does not take this write for a move by game code and
        // teleport the body to it.
        t.hasChanged = false;
    }

    // ---- joints ----

    void DestroyConstraint(JointRecord& j) {
        if (!j.constraint) return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        // Both bodies forget the joint, so neither is left with a pointer to a record that may be
        // freed next.
        for (BodyRecord* b : {j.own, j.connected}) {
            if (!b) continue;
            auto& list = b->joints;
            list.erase(std::remove(list.begin(), list.end(), &j), list.end());
        }
        j.own = j.connected = nullptr;
        // Asks for a new constraint at the next flush. The stored frames are kept, so the rest
        // pose survives the rebuild unless JointChanged has dropped them.
        j.dirty = true;
    }

    // Frame whose x axis is `axis` and y axis `secondary` made perpendicular to it, at `origin`.
    static btTransform Frame(const btVector3& origin, btVector3 axis, btVector3 secondary) {
        axis.normalize();
        // Takes away the part of `secondary` that lies along the axis: for axis (1, 0, 0), a
        // secondary of (1, 1, 0) becomes (0, 1, 0).
        secondary -= axis * axis.dot(secondary);
        // Nothing is left when `secondary` is zero, as it is for hinges, or parallel to the axis.
        // World x then takes its place, or world y if the axis itself lies close to x, so the
        // cross product below is never near zero.
        if (secondary.length2() < 1e-10f) {
            btVector3 other = btFabs(axis.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
            secondary = other - axis * axis.dot(other);
        }
        secondary.normalize();
        btVector3 third = axis.cross(secondary);
        // The constructor takes the matrix row by row, and this order makes the three vectors its
        // columns.
        btMatrix3x3 basis(axis.x(), secondary.x(), third.x(), axis.y(), secondary.y(), third.y(), axis.z(),
                          secondary.z(), third.z());
        return btTransform(basis, origin);
    }

    // Makes the Bullet constraint, or leaves the joint dirty until its bodies are ready. The joint
    // frame is taken in world space at the first build, stored relative to each object, and then
    // shifted into each body's centre-of-mass frame for Bullet.
    void BuildJoint(JointRecord& j) {
        Joint& joint = *j.joint;
        DestroyConstraint(j);
        // Cleared up front and set again on each path below that has to wait.
        j.dirty = false;
        BodyRecord* own = RecordOf(joint.GetComponent<Rigidbody>());
        Rigidbody* connectedBody = joint.ConnectedBody();
        BodyRecord* connected = RecordOf(connectedBody);
        // A connected body that is set but not in the world makes the joint wait. Only a null one
        // means a joint to the world.
        if (!own || (connectedBody && !connected)) {
            if (!own && !j.warned) {
                Log::Warning("Joint '{}': needs a Rigidbody in the world on its own object", joint.Name());
                j.warned = true;
            }
            j.dirty = true;  // waits for the bodies
            return;
        }
        // A pending rebuild may still move the centre of mass and would leave the frames below out
        // of date. Flush rebuilds bodies before it builds joints, so the wait is short.
        if (own->rebuild || (connected && connected->rebuild)) {
            j.dirty = true;
            return;
        }
        bool toWorld = connected == nullptr;
        // Known frames are reused, which keeps the rest pose. A switch between a body and the
        // world voids them, because the connected frame is then relative to something else.
        if (!j.framesKnown || j.toWorld != toWorld) {
            Transform& t = joint.GetTransform();
            btVector3 anchor = ToBt(t.TransformPoint(joint.Anchor()));
            btVector3 axis = ToBt(t.TransformDirection(joint.Axis()));
            btVector3 secondary =
                joint.Kind() == JointKind::Character
                    ? ToBt(t.TransformDirection(static_cast<CharacterJoint&>(joint).SwingAxis()))
                    : btVector3(0, 0, 0);
            btTransform frameWorld = Frame(anchor, axis, secondary);
            if (joint.Kind() == JointKind::Hinge) {
                // Bullet's hinge turns about the frame's z axis.
                btMatrix3x3 m = frameWorld.getBasis();
                // The columns go from (x, y, z) to (y, z, x). This puts the joint's axis on z, and
                // a cyclic shift keeps the frame right-handed.
                btVector3 x = m.getColumn(0), y = m.getColumn(1), z = m.getColumn(2);
                frameWorld.setBasis(
                    btMatrix3x3(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z()));
            }
            // Stored relative to the object and not to the centre of mass, so the frame stays
            // valid when colliders are added or removed.
            j.frameOwn = ObjectPose(*own).inverse() * frameWorld;
            j.frameConnected = toWorld ? frameWorld : ObjectPose(*connected).inverse() * frameWorld;
            j.framesKnown = true;
            j.toWorld = toWorld;
        }
        btRigidBody& rbOwn = *own->rb;
        btRigidBody& rbConnected = toWorld ? btTypedConstraint::getFixedBody() : *connected->rb;
        // Moves the stored frame from the object's space to the centre-of-mass space that Bullet
        // expects.
        btTransform inOwn = own->principal.inverse() * j.frameOwn;
        btTransform inConnected =
            toWorld ? j.frameConnected : connected->principal.inverse() * j.frameConnected;
        // The connected side is frame A, so limits read as this body's turn relative to its parent.
        if (joint.Kind() == JointKind::Character) {
            auto& cj = static_cast<CharacterJoint&>(joint);
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(rbConnected, rbOwn, inConnected, inOwn,
                                                                      RO_XYZ);
            // Lower and upper limits both at zero lock all three linear axes, so the two sides of
            // the anchor stay together.
            c->setLinearLowerLimit(btVector3(0, 0, 0));
            c->setLinearUpperLimit(btVector3(0, 0, 0));
            float d = Mathf::Deg2Rad;
            // Twist has separate low and high limits, while each swing is symmetric about the rest
            // pose: a swing limit of 30 allows -30 to 30 degrees.
            c->setAngularLowerLimit(
                btVector3(cj.LowTwistLimit() * d, -cj.Swing1Limit() * d, -cj.Swing2Limit() * d));
            c->setAngularUpperLimit(
                btVector3(cj.HighTwistLimit() * d, cj.Swing1Limit() * d, cj.Swing2Limit() * d));
            j.constraint = std::move(c);
        } else {
            auto& hj = static_cast<HingeJoint&>(joint);
            auto c = std::make_unique<btHingeConstraint>(rbConnected, rbOwn, inConnected, inOwn, false);
            // With the connected side as frame A, Bullet counts the angle opposite to HingeAngle,
            // so the range is negated and its ends change places: limits of -30 to 90 degrees are
            // handed over as -90 to 30.
            if (hj.UseLimits())
                c->setLimit(-hj.MaxLimit() * Mathf::Deg2Rad, -hj.MinLimit() * Mathf::Deg2Rad);
            else
                c->setLimit(1.0f, -1.0f);  // lower above upper: free
            j.constraint = std::move(c);
        }
        // The second argument turns off collisions between the two linked bodies, unless the joint
        // asks for them.
        world.addConstraint(j.constraint.get(), !joint.EnableCollision());
        j.own = own;
        j.connected = connected;
        own->joints.push_back(&j);
        if (connected) connected->joints.push_back(&j);
        // A sleeping body would not react to the new constraint until something else woke it.
        rbOwn.activate(true);
        if (connected) connected->rb->activate(true);
    }

    // ---- sync ----

    void Flush() {
        // Brings Bullet in line with the components, in an order that matters. Colliders come
        // first, because they mark bodies for rebuilding. Bodies then take over moved transforms,
        // the rebuilds settle the centres of mass, and joints are built last from the result.
        // Nothing dirty means little more than a walk over the lists, so queries can call this
        // each time.
        bool matrixChanged = matrixVersion != Layers::MatrixVersion();
        matrixVersion = Layers::MatrixVersion();
        for (auto& c : colliders) {
            // A part's layer belongs to its body's union, so the body is rebuilt. A separate
            // object only needs its pairs judged again.
            int layer = c->collider->GetGameObject().Layer();
            if (layer != c->layer) {
                c->layer = layer;
                if (c->placement == Placement::Child)
                    c->body->rebuild = true;
                else if (c->placement == Placement::Object)
                    RefreshPairs(*c->object);
            }
            Transform& t = c->collider->GetTransform();
            if (t.hasChanged || c->resolve || c->rebuildShape) UpdateCollider(*c, t.hasChanged);
        }
        for (auto& b : bodies) {
            Transform& t = b->body->GetTransform();
            if (!t.hasChanged) continue;
            btTransform pose;
            if (!WorldRigid(t, pose)) {
                Log::Error("Rigidbody '{}': non-finite transform refused; put back where the body is",
                           b->body->Name());
                WritePose(*b, ObjectPose(*b));
                continue;
            }
            TeleportBody(*b, pose);
        }
        for (auto& b : bodies)
            if (b->rebuild) RebuildBody(*b);
        for (auto& j : joints)
            if (j->dirty) BuildJoint(*j);
        // Cleared in a pass of its own, because a body and several colliders can share one
        // transform, and each has to see the flag before it goes.
        for (auto& c : colliders) c->collider->GetTransform().hasChanged = false;
        for (auto& b : bodies) b->body->GetTransform().hasChanged = false;
        // The unions of collision masks depend on the layer matrix, and so does each pair the
        // broadphase has already let through.
        if (matrixChanged) {
            for (auto& b : bodies) {
                uint32_t collides = 0;
                for (ColliderRecord* c : b->children) collides |= Layers::CollisionMaskOf(c->layer);
                b->collides = collides;
            }
            for (int i = 0; i < world.getNumCollisionObjects(); ++i)
                RefreshPairs(*world.getCollisionObjectArray()[i]);
        }
    }

    // ---- step ----

    std::vector<BodyRecord*> ParentsFirst() {
        std::vector<std::pair<int, BodyRecord*>> order;
        order.reserve(bodies.size());
        for (auto& b : bodies) order.emplace_back(Depth(b->body->GetTransform()), b.get());
        // A child body written before its parent would be carried off by the parent's write. The
        // stable sort keeps bodies of equal depth in the order they were added.
        std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::vector<BodyRecord*> out;
        out.reserve(order.size());
        for (auto& o : order) out.push_back(o.second);
        return out;
    }

    // Runs one fixed step: flush, remember the motion before it, simulate, limit and damp awake
    // bodies, write the poses back and report contacts. The reports come last because behaviours
    // may change the world, and should find the transforms already at the new poses.
    void Step(float dt) {
        Flush();
        for (auto& b : bodies) {
            btRigidBody& rb = *b->rb;
            b->preLinear = rb.getLinearVelocity();
            b->preAngular = rb.getAngularVelocity();
            b->preCenter = rb.getCenterOfMassPosition();
            b->previousPose = ObjectPose(*b);
            if (!b->kinematic && !b->angularAcceleration.fuzzyZero()) {
                // The acceleration is added as a single change of velocity: 10 rad/s2 over a step
                // of 0.02 s adds 0.2 rad/s. The angular factor keeps frozen axes still.
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      b->angularAcceleration * rb.getAngularFactor() * dt);
                rb.activate(true);
            }
            // Cleared for kinematic bodies too, so nothing gathered earlier is applied once they
            // turn dynamic.
            b->angularAcceleration.setZero();
        }
        lastStep = dt;
        // Zero substeps is Bullet's mode for one step of exactly the given length, without its own
        // clock splitting or saving up time.
        world.stepSimulation(dt, 0, dt);
        for (BodyRecord* b : ParentsFirst()) {
            Rigidbody& r = *b->body;
            btRigidBody& rb = *b->rb;
            // A kinematic body is led by its transform, so nothing is written back to it.
            if (b->kinematic) {
                b->currentPose = ObjectPose(*b);
                continue;
            }
            bool awake = rb.isActive();
            // Comes before the pose is read below, because it may pull the body back along its
            // path.
            if (awake && r.DetectionMode() != CollisionDetectionMode::Discrete) ClampMotion(*b);
            if (awake) {
                // This factor stays above zero however large the drag is. Drag 5 with a step of
                // 0.02 gives about 0.91, while a plain 1 - dt * drag would reach zero at drag 50
                // and reverse the motion beyond it.
                rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + dt * r.Drag())));
                btVector3 w = rb.getAngularVelocity() * (1.0f / (1.0f + dt * r.AngularDrag()));
                btScalar cap = r.MaxAngularVelocity();
                // Scales the whole vector down to the cap, which keeps the axis of the spin.
                if (w.length2() > cap * cap) w *= cap / w.length();
                rb.setAngularVelocity(w);
            }
            b->currentPose = ObjectPose(*b);
            // A parent's write moves its children's transforms; a child body puts itself back.
            if (awake || r.GetTransform().hasChanged) {
                WritePose(*b, b->currentPose);
                MoveBodyObjects(*b);
            }
        }
        ReportContacts();
    }

    // Bullet's own motion clamping only runs for single convex shapes, and every body here is a
    // compound, so continuous bodies get the same treatment here: a sphere that fits inside the
    // body is swept along the step's motion and the body is put back at the first solid thing it
    // would have passed through. Its velocity is kept, so the next step meets the contact.
    struct MotionSweep : btCollisionWorld::ClosestConvexResultCallback {
        MotionSweep(const BodyRecord& b_, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), b(b_), motion(to - from) {}
        // The sweep may stop only at solids the body could really collide with, so it leaves out
        // the body itself, triggers, layers that do not collide and neighbours joined to it
        // without collision.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == b.rb.get() || o->getUserIndex() <= 0 || !o->hasContactResponse()) return false;
            if (!b.rb->checkCollideWithOverride(o)) return false;  // jointed neighbours
            Side self = SideOfObject(b.rb.get()), other = SideOfObject(o);
            return !other.trigger && MayPair(self, other);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // Bullet may give the normal in the hit object's space. It is turned into world space
            // here, which is why the base is told true below.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Moving along or away from the surface is no tunnelling (a body sliding on the floor).
            if (n.dot(motion) >= -1e-4f) return 1.0f;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
        const BodyRecord& b;
        btVector3 motion;
    };

    void ClampMotion(BodyRecord& b) {
        btRigidBody& rb = *b.rb;
        btVector3 from = b.preCenter, to = rb.getCenterOfMassPosition();
        btScalar radius = rb.getCcdSweptSphereRadius();
        // A move no longer than the inner sphere's radius is taken as too short to pass through
        // anything, and the sweep is spared. A radius of 0 marks a body with discrete detection.
        if (radius <= 0 || (to - from).length2() <= radius * radius) return;
        // A tenth smaller than the inner sphere, which leaves some space to surfaces the body
        // already touches at the start of the move.
        btSphereShape sphere(radius * 0.9f);
        btTransform a(btQuaternion::getIdentity(), from), z(btQuaternion::getIdentity(), to);
        MotionSweep cb(b, from, to);
        world.convexSweepTest(&sphere, a, z, cb, 0);
        if (!cb.hasHit()) return;
        btTransform t = rb.getCenterOfMassTransform();
        // Only the position is pulled back, and the rotation of the step stays. A hit at fraction
        // 0.25 of a move of 4 leaves the centre 1 along the way.
        t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
        rb.setCenterOfMassTransform(t);
        world.updateSingleAabb(&rb);
    }

    // Gives smooth motion to frames that fall between steps by writing a blended or predicted pose
    // to the transform. The Bullet body is not touched, so the next step goes on from the
    // simulated pose.
    void Interpolate() {
        if (!anyInterpolation) return;
        float step = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : lastStep;
        // Share of a step that has passed since the last one: 0.01 s into a step of 0.02 s gives
        // 0.5. Interpolate then shows the pose halfway between the last two steps and so trails
        // the simulation, while the other mode runs ahead of it by the same share.
        float alpha = step > 0 ? Mathf::Clamp01((Time::time - Time::fixedTime) / step) : 1.0f;
        bool any = false;
        for (auto& b : bodies) {
            RigidbodyInterpolation mode = b->body->Interpolation();
            if (mode == RigidbodyInterpolation::None) continue;
            any = true;
            // A kinematic body follows its transform, and a sleeping one has nothing to blend.
            if (b->kinematic || !b->rb->isActive()) continue;
            Transform& t = b->body->GetTransform();
            if (t.hasChanged) continue;  // moved by game code since the step: that move wins
            btTransform pose;
            if (mode == RigidbodyInterpolation::Interpolate) {
                pose.setOrigin(b->previousPose.getOrigin().lerp(b->currentPose.getOrigin(), alpha));
                pose.setRotation(b->previousPose.getRotation().slerp(b->currentPose.getRotation(), alpha));
            } else {
                btTransform com;
                // The prediction moves the centre of mass, because a spinning body turns about it,
                // and is converted to the object's pose afterwards.
                btTransformUtil::integrateTransform(b->rb->getCenterOfMassTransform(),
                                                    b->rb->getLinearVelocity(), b->rb->getAngularVelocity(),
                                                    alpha * step, com);
                pose = com * b->principal.inverse();
            }
            WritePose(*b, pose);
        }
        // Brings back the early return once no body uses interpolation any more.
        anyInterpolation = any;
    }

    // ---- contacts ----

    bool PairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
        // The broadphase judges a body by the union of its parts, so it also lets through parts
        // that should not meet. This judges the two colliders that really touched.
        return MayPair(SideOfCollider(a), SideOfCollider(b));
    }

    // Velocity of a point on the collider as it was before the step: the linear part plus spin
    // crossed with the arm from the centre of mass. A spin of 2 about y, at a point 1 along x,
    // adds (0, 0, -2). A static collider gives zero.
    btVector3 VelocityAt(const ColliderRecord& c, const btVector3& point) const {
        if (!c.body) return btVector3(0, 0, 0);
        const BodyRecord& b = *c.body;
        return b.preLinear + b.preAngular.cross(point - b.preCenter);
    }

    // Turns Bullet's contact points into one entry for each pair of touching colliders. Two
    // compound bodies can touch with several parts at once, so the points are sorted by collider
    // and not by body.
    std::map<PairKey, PairNow> Gather() {
        std::map<PairKey, PairNow> now;
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                btManifoldPoint& p = m->getContactPoint(k);
                ColliderRecord* c0 = ColliderOf(m->getBody0(), p.m_index0);
                ColliderRecord* c1 = ColliderOf(m->getBody1(), p.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool trigger = c0->trigger || c1->trigger;
                // Bullet also keeps points whose surfaces are still slightly apart. A distance of
                // 0.005 counts for two solids but not for a trigger, and -0.02 counts for both.
                if (p.getDistance() > (trigger ? kTriggerContactGap : kCollisionContactGap)) continue;
                if (!PairAllowed(*c0, *c1)) continue;
                // The lower id comes first, so a pair has the same key whichever way round Bullet
                // lists it.
                bool zeroFirst = c0->id < c1->id;
                PairKey key = zeroFirst ? PairKey{c0->id, c1->id} : PairKey{c1->id, c0->id};
                PairNow& pair = now[key];
                pair.trigger = trigger;
                pair.a = zeroFirst ? c0 : c1;
                pair.b = zeroFirst ? c1 : c0;
                if (trigger) continue;
                // Bullet's normal points from its second object toward its first. It is turned
                // around when the order by id is the reverse, so that it runs from b toward a.
                btVector3 normal = zeroFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                pair.contacts.push_back({(p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f, normal,
                                         p.getDistance(), p.getAppliedImpulse()});
            }
        }
        // The most negative separation, the deepest point, goes to the front, where MakeCollision
        // takes the point for the relative velocity.
        for (auto& [key, pair] : now)
            std::stable_sort(
                pair.contacts.begin(), pair.contacts.end(),
                [](const ContactSample& x, const ContactSample& y) { return x.separation < y.separation; });
        return now;
    }

    enum class Phase { Enter, Stay, Exit };

    // One event, put together in full before any behaviour runs. The refs allow for either side
    // going away while earlier reports are delivered.
    struct ContactReport {
        bool trigger;
        Phase phase;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Collision toA, toB;
    };

    // Describes the contact as one side sees it. For b the normals and the impulse change sign,
    // and the velocity is taken the other way round. A ball that falls at 5 onto a static floor is
    // told (0, 5, 0), and the floor is told (0, -5, 0).
    Collision MakeCollision(const PairNow& pair, bool forA) const {
        const ColliderRecord& self = forA ? *pair.a : *pair.b;
        const ColliderRecord& other = forA ? *pair.b : *pair.a;
        Collision c;
        c.collider = other.collider;
        c.rigidbody = other.body ? other.body->body : nullptr;
        btVector3 impulse(0, 0, 0);
        for (const ContactSample& s : pair.contacts) {
            btVector3 n = forA ? s.normalOnA : -s.normalOnA;
            c.contacts.push_back({FromBt(s.point), FromBt(n), static_cast<float>(s.separation), self.collider,
                                  other.collider});
            impulse += n * s.impulse;
        }
        c.impulse = FromBt(impulse);
        if (!pair.contacts.empty()) {
            btVector3 p = pair.contacts.front().point;
            c.relativeVelocity = FromBt(VelocityAt(other, p) - VelocityAt(self, p));
        }
        return c;
    }

    // Compares this step's pairs with the remembered ones and delivers the differences. Both maps
    // are sorted by key, so one walk through them side by side finds exits, enters and stays. All
    // reports are collected first, triggers before solids; then the memory is replaced, and only
    // after that does game code run.
    void ReportContacts() {
        std::map<PairKey, PairNow> now = Gather();
        std::vector<ContactReport> reports;
        for (int pass = 0; pass < 2; ++pass) {
            bool triggers = pass == 0;
            auto prev = pairs.begin();
            auto cur = now.begin();
            while (prev != pairs.end() || cur != now.end()) {
                // The smaller key is handled first. Old pairs 1-2 and 1-3 against new pairs 1-3
                // and 2-3 give an exit for 1-2, a stay for 1-3 and an enter for 2-3.
                bool takePrev = cur == now.end() || (prev != pairs.end() && prev->first < cur->first);
                bool takeCur = prev == pairs.end() || (cur != now.end() && cur->first < prev->first);
                if (takePrev) {
                    if (prev->second.trigger == triggers) {
                        ContactReport r{triggers, Phase::Exit, prev->second.a, prev->second.b, {}, {},
                                        {},       {}};
                        // An ended pair has no record pointers to read, so the bodies are looked
                        // up through the colliders as far as these still exist.
                        if (Collider* a = r.a.Get()) r.bodyA = a->AttachedRigidbody();
                        if (Collider* b = r.b.Get()) r.bodyB = b->AttachedRigidbody();
                        r.toA.collider = r.b;
                        r.toA.rigidbody = r.bodyB;
                        r.toB.collider = r.a;
                        r.toB.rigidbody = r.bodyA;
                        reports.push_back(std::move(r));
                    }
                    ++prev;
                    continue;
                }
                const PairNow& pair = cur->second;
                // A pair found in both maps stays only if it is still of the same kind. A solid
                // pair that has turned into a trigger pair enters as a trigger and exits as a
                // solid, each in the pass for its kind.
                bool was = !takeCur && prev->second.trigger == pair.trigger;
                if (pair.trigger == triggers) {
                    ContactReport r{triggers,
                                    was ? Phase::Stay : Phase::Enter,
                                    pair.a->collider,
                                    pair.b->collider,
                                    pair.a->body ? pair.a->body->body : nullptr,
                                    pair.b->body ? pair.b->body->body : nullptr,
                                    {},
                                    {}};
                    if (!triggers) {
                        r.toA = MakeCollision(pair, true);
                        r.toB = MakeCollision(pair, false);
                    }
                    reports.push_back(std::move(r));
                }
                if (!takeCur) {
                    // The pair changed kind: the old kind ends.
                    if (!was && prev->second.trigger == triggers) {
                        ContactReport r{triggers, Phase::Exit, prev->second.a, prev->second.b, {}, {},
                                        {},       {}};
                        r.toA.collider = r.b;
                        r.toB.collider = r.a;
                        reports.push_back(std::move(r));
                    }
                    ++prev;
                }
                ++cur;
            }
        }
        // Replaced before delivery, so a behaviour that disables a collider clears its pairs from
        // the new memory through ForgetPairs.
        pairs.clear();
        for (auto& [key, pair] : now)
            pairs[key] = PairState{pair.trigger, pair.a->collider, pair.b->collider};
        for (ContactReport& r : reports) Deliver(r);
    }

    // Calls the matching event on the behaviours of one object. Any handler may destroy or disable
    // things, so the target, the receiver and the other collider are checked again before each
    // call.
    static void Tell(GameObject& target, const ContactReport& r, bool sideA) {
        if (!target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
        Collider* other = (sideA ? r.b : r.a).Get();
        if (!other) return;
        std::vector<Ref<Behaviour>> receivers;
        // The receivers are copied out first, because a handler may add or remove components while
        // the list is being walked.
        for (auto& c : target.Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
        const Collision& collision = sideA ? r.toA : r.toB;
        for (auto& ref : receivers) {
            Behaviour* b = ref.Get();
            if (!b || !b->HasAwoken() || b->IsDestroyRequested()) continue;
            if (!target.ActiveInHierarchy()) return;
            other = (sideA ? r.b : r.a).Get();
            if (!other) return;
            if (r.trigger) {
                switch (r.phase) {
                    case Phase::Enter:
                        Guarded(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
                        break;
                    case Phase::Stay:
                        Guarded(*b, "OnTriggerStay", [&] { b->OnTriggerStay(*other); });
                        break;
                    case Phase::Exit:
                        Guarded(*b, "OnTriggerExit", [&] { b->OnTriggerExit(*other); });
                        break;
                }
            } else {
                switch (r.phase) {
                    case Phase::Enter:
                        Guarded(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
                        break;
                    case Phase::Stay:
                        Guarded(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
                        break;
                    case Phase::Exit:
                        Guarded(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
                        break;
                }
            }
        }
    }

    // Tells both sides of a report. The collider's own object hears it first, then the object of
    // its body if that is a different one, so a body also learns of hits on colliders below it. A
    // side is skipped once either collider is gone.
    void Deliver(const ContactReport& r) {
        for (int side = 0; side < 2; ++side) {
            bool sideA = side == 0;
            Collider* self = (sideA ? r.a : r.b).Get();
            if (!self || !(sideA ? r.b : r.a).Get()) continue;
            GameObject& own = self->GetGameObject();
            Rigidbody* body = (sideA ? r.bodyA : r.bodyB).Get();
            GameObject* bodyObject = body ? &body->GetGameObject() : nullptr;
            // Kept as a ref because the handlers on the collider's own object may destroy the
            // body's object before its turn comes.
            Ref<GameObject> bodyRef(bodyObject);
            Tell(own, r, sideA);
            if (GameObject* g = bodyRef.Get(); g && g != &own) Tell(*g, r, sideA);
        }
    }

    // ---- queries ----

    bool IncludeTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Include ||
               (q == QueryTriggerInteraction::ProjectDefault && physics._queriesHitTriggers);
    }

    // A coarse test for a whole Bullet object: a body passes when any of its parts has a layer in
    // the mask. The collectors then check the part that was really hit with CanHit.
    static bool MayHit(const btCollisionObject* o, uint32_t mask, bool triggers) {
        if (o->getUserIndex() == kBodyObject)
            return (static_cast<const BodyRecord*>(o->getUserPointer())->layers & mask) != 0;
        if (o->getUserIndex() != kColliderObject) return false;
        auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
        return CanHit(*c, mask, triggers);
    }

    static bool CanHit(const ColliderRecord& c, uint32_t mask, bool triggers) {
        return ((mask >> c.layer) & 1u) && (triggers || !c.trigger);
    }

    RaycastHit MakeHit(const ColliderRecord& c, const btVector3& point, const btVector3& normal,
                       float distance) const {
        RaycastHit h;
        h.point = FromBt(point);
        // A zero normal is passed on as it is, since dividing by its length would give NaN.
        h.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
        h.distance = distance;
        h.layer = c.layer;
        h.collider = c.collider;
        h.rigidbody = c.body ? c.body->body : nullptr;
        return h;
    }

    // Collects the nearest hit on each collider along a ray. With `closest` set, each hit shortens
    // the rest of the search; otherwise the ray is followed over its full length. Colliders that
    // contain the start point are passed over.
    struct RayCollector : btCollisionWorld::RayResultCallback {
        RayCollector(const Impl& impl_, uint32_t mask_, bool triggers_, bool closest_, btVector3 from_,
                     btVector3 to_)
            : impl(impl_), mask(mask_), triggers(triggers_), closest(closest_), from(from_), to(to_) {
            // Triangles are hit from the front only, and convex shapes use Bullet's more exact ray
            // test in place of its faster default.
            m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                      btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* c = ColliderOf(r.m_collisionObject, index);
            // Returning the present fraction leaves the length of the search as it was, as though
            // this shape had not been hit.
            if (!c || !CanHit(*c, mask, triggers) || impl.Contains(*c, from)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            auto it =
                std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
            // A collider can be hit more than once, for example on several triangles, and only its
            // nearest hit is kept.
            if (it == found.end())
                found.push_back({c, r.m_hitFraction, normal});
            else if (r.m_hitFraction < it->fraction)
                *it = {c, r.m_hitFraction, normal};
            if (closest) {
                // Bullet ignores what lies beyond this fraction, so farther shapes drop out from
                // here on.
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                return r.m_hitFraction;
            }
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        struct Found {
            ColliderRecord* collider;
            btScalar fraction;
            btVector3 normal;
        };
        const Impl& impl;
        uint32_t mask;
        bool triggers;
        bool closest;
        btVector3 from, to;
        std::vector<Found> found;
    };

    // Gathers the colliders that touch a query shape. Bullet calls it for each contact point, and
    // the set keeps each collider once.
    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        OverlapCollector(const btCollisionObject* query_, uint32_t mask_, bool triggers_,
                         std::unordered_set<const ColliderRecord*>& out_)
            : query(query_), mask(mask_), triggers(triggers_), out(out_) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // A point with a gap is a near miss and not an overlap.
            if (cp.getDistance() > 1e-5f) return 0;
            // The query may stand on either side of a contact, so the other side is picked by
            // comparing objects.
            bool firstIsQuery = w0->getCollisionObject() == query;
            const btCollisionObjectWrapper* w = firstIsQuery ? w1 : w0;
            int index = firstIsQuery ? index1 : index0;
            ColliderRecord* c = nullptr;
            if (w->getCollisionShape())
                c = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer());
            // A chunk's tree carries the record of its collider but is not that record's whole
            // shape. Such a match is set aside, and ColliderOf finds the collider through the
            // object instead.
            if (c && c->shape.get() != w->getCollisionShape()) c = nullptr;
            if (!c) c = ColliderOf(w->getCollisionObject(), index);
            if (c && CanHit(*c, mask, triggers)) out.insert(c);
            return 0;
        }
        const btCollisionObject* query;
        uint32_t mask;
        bool triggers;
        std::unordered_set<const ColliderRecord*>& out;
    };

    // Keeps the nearest hit on each collider for a moving shape. It does not lower
    // m_closestHitFraction, so one hit does not hide the colliders farther along the way.
    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        SweepCollector(uint32_t mask_, bool triggers_) : mask(mask_), triggers(triggers_) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* c = ColliderOf(r.m_hitCollisionObject, index);
            if (!c || !CanHit(*c, mask, triggers)) return r.m_hitFraction;
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        r.m_hitNormalLocal;
            auto it =
                std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
            if (it == found.end())
                found.push_back({c, r.m_hitFraction, r.m_hitPointLocal, normal});
            else if (r.m_hitFraction < it->fraction)
                *it = {c, r.m_hitFraction, r.m_hitPointLocal, normal};
            return r.m_hitFraction;
        }
        struct Found {
            ColliderRecord* collider;
            btScalar fraction;
            btVector3 point;
            btVector3 normal;
        };
        uint32_t mask;
        bool triggers;
        std::vector<Found> found;
    };

    void Overlaps(btCollisionObject& query, uint32_t mask, bool triggers,
                  std::unordered_set<const ColliderRecord*>& out) {
        OverlapCollector cb(&query, mask, triggers, out);
        world.contactTest(&query, cb);
    }
};

// ---------------------------------------------------------------------------------------------

Physics::Physics() : _impl(std::make_unique<Impl>(*this)) {}

Physics::~Physics() = default;

// Creates the physics subsystem in the current world on first use. TryGet only looks for one,
// which suits callers that can do without physics.
Physics& Physics::Get() {
    World& world = World::Current();
    if (Physics* p = world.GetSubsystem<Physics>()) return *p;
    return *world.AddSubsystem<Physics>();
}

Physics* Physics::TryGet() {
    World* world = World::TryCurrent();
    return world ? world->GetSubsystem<Physics>() : nullptr;
}

void Physics::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("Physics: non-finite gravity ({}, {}, {}) refused", gravity.x, gravity.y, gravity.z);
        return;
    }
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // Each body holds its own gravity, so the new value has to reach them one by one. This also
    // wakes dynamic bodies, which would otherwise sleep through the change.
    for (auto& b : _impl->bodies) _impl->ApplyBodyMode(*b);
}

int Physics::BodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}
int Physics::ColliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}

void Physics::SyncTransforms() {
    _impl->Flush();
}

void Physics::FixedStep(float stepSeconds) {
    // Written as a negated comparison so that NaN, for which each comparison is false, is refused
    // along with zero and negative steps.
    if (!(stepSeconds > 0.0f) || !std::isfinite(stepSeconds)) return;
    _impl->Step(stepSeconds);
}

void Physics::Animate(float) {
    _impl->Interpolate();
}

// ---- colliders ----

void Physics::AddCollider(Collider& collider) {
    // Only registers the collider. A new record starts with `resolve` and `rebuildShape` set, so
    // the next flush builds the shape and places it. A collider that already has a record is left
    // alone.
    if (collider._record) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->id = collider.InstanceId();
    rec->layer = collider.GetGameObject().Layer();
    rec->trigger = collider.IsTrigger();
    collider._record = rec.get();
    _impl->colliders.push_back(std::move(rec));
}

// Unlike adding, removal takes effect at once: the record holds a plain pointer to the component,
// which may be destroyed right after this call.
void Physics::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = collider._record;
    if (!rec) return;
    _impl->Unplace(*rec);
    _impl->ForgetPairs(rec->id);
    collider._record = nullptr;
    auto& list = _impl->colliders;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

void Physics::ColliderShapeChanged(Collider& collider) {
    // Work is put off to the next flush, so several changes in a row cost one rebuild.
    if (collider._record) collider._record->rebuildShape = true;
}

void Physics::ColliderTriggerChanged(Collider& collider) {
    ColliderRecord* rec = collider._record;
    if (!rec) return;
    rec->resolve = true;
    // The collider's pairs start again in their new kind, so an overlapping body reports an enter.
    _impl->ForgetPairs(rec->id);
}

void Physics::ColliderMaterialChanged(Collider& collider) {
    if (collider._record) _impl->ApplyMaterial(*collider._record);
}

bool Physics::ColliderBounds(const Collider& collider, Vector3& min, Vector3& max) {
    // Flushed first, so a collider that was just moved, enabled or resized gives its present
    // bounds.
    _impl->Flush();
    ColliderRecord* rec = collider._record;
    if (!rec || !rec->shape || rec->placement == Placement::None) return false;
    btVector3 lo, hi;
    rec->shape->getAabb(_impl->ShapeWorldPose(*rec), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
    return true;
}

// ---- bodies ----

void Physics::AddBody(Rigidbody& body) {
    if (body._record) return;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.body = &body;
    b.kinematic = body.IsKinematic();
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, b.compound.get(),
                                                  b.inertia * body.Mass());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(kBodyObject);
    // Keeps the world from setting its own gravity on the body when it is added; ApplyBodyMode
    // decides that for each body.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btTransform pose;
    if (!WorldRigid(body.GetTransform(), pose)) {
        Log::Error("Rigidbody '{}': non-finite transform refused; the body starts at the origin",
                   body.Name());
        pose.setIdentity();
    }
    // The principal frame is still identity, so the object's pose serves as the centre-of-mass
    // pose until the first rebuild.
    b.rb->setCenterOfMassTransform(pose);
    b.previousPose = b.currentPose = pose;
    // Restores the velocities kept on the component, such as those RemoveBody stored when the body
    // last left the world.
    if (!b.kinematic) {
        b.rb->setLinearVelocity(ToBt(body._velocity));
        b.rb->setAngularVelocity(ToBt(body._angularVelocity));
    }
    body._record = &b;
    // Mass and flags have to be set before the body is added, because Bullet sorts it as static or
    // moving at that moment. The call after it settles the activation state, which adding may have
    // changed.
    _impl->ApplyBodyMode(b);
    _impl->world.addRigidBody(b.rb.get());
    _impl->ApplyBodyMode(b);
    _impl->bodies.push_back(std::move(rec));
    // Colliders below it may have been static or part of a body higher up.
    for (Collider* c : body.GetComponentsInChildren<Collider>())
        if (c->_record) c->_record->resolve = true;
    // A joint without a constraint may have been waiting for this body, so it is tried again.
    for (auto& j : _impl->joints)
        if (!j->constraint) j->dirty = true;
}

void Physics::RemoveBody(Rigidbody& body) {
    BodyRecord* rec = body._record;
    if (!rec) return;
    Impl& impl = *_impl;
    // A copy, because DestroyConstraint takes entries out of the body's own list while this loop
    // runs.
    std::vector<JointRecord*> joints = rec->joints;
    for (JointRecord* j : joints) impl.DestroyConstraint(*j);
    // Kept on the component, from where AddBody restores them when the body is enabled again. A
    // kinematic body keeps none, since its velocity came from being moved.
    body._velocity = FromBt(rec->rb->getLinearVelocity());
    body._angularVelocity = FromBt(rec->rb->getAngularVelocity());
    if (rec->kinematic) body._velocity = body._angularVelocity = Vector3::zero;
    body._record = nullptr;
    // Copied as well, since Unplace edits both lists. At the next flush these colliders join a
    // body higher up or become static.
    std::vector<ColliderRecord*> attached = rec->children;
    attached.insert(attached.end(), rec->objects.begin(), rec->objects.end());
    for (ColliderRecord* c : attached) {
        impl.Unplace(*c);
        c->resolve = true;
    }
    impl.WakeAround(*rec->rb);
    impl.world.removeRigidBody(rec->rb.get());
    auto& list = impl.bodies;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

// A switch of kinematic mode takes the body out and adds it again, because Bullet sorts bodies
// when they are added. Other settings are applied in place, with a rebuild at the next flush.
void Physics::BodySettingsChanged(Rigidbody& body) {
    BodyRecord* rec = body._record;
    if (!rec) return;
    Impl& impl = *_impl;
    if (rec->kinematic != body.IsKinematic()) {
        // Done while the record still has the old mode, so moves made before the switch reach the
        // body in the way they were meant.
        impl.Flush();
        rec->kinematic = body.IsKinematic();
        impl.world.removeRigidBody(rec->rb.get());
        impl.ApplyBodyMode(*rec);
        // A body that turns dynamic starts at rest: velocity gained from kinematic motion is not
        // carried over, and the interpolation pose is set to where the body is.
        if (!rec->kinematic) {
            rec->rb->setLinearVelocity(btVector3(0, 0, 0));
            rec->rb->setAngularVelocity(btVector3(0, 0, 0));
            rec->rb->setInterpolationWorldTransform(rec->rb->getCenterOfMassTransform());
        }
        impl.world.addRigidBody(rec->rb.get());
        impl.ApplyBodyMode(*rec);
        // Concave meshes change how they ride along; trigger objects change which pairs they take.
        for (ColliderRecord* c : rec->children) c->resolve = true;
        for (ColliderRecord* c : rec->objects) c->resolve = true;
        impl.RefreshBodyPairs(*rec);
        return;
    }
    // Mass and detection mode feed the inertia and sweep radius worked out by the rebuild.
    rec->rebuild = true;
    impl.ApplyBodyMode(*rec);
}

Vector3 Physics::BodyVelocity(const Rigidbody& body, bool angular) const {
    // The body must be in the world. Its record is used without a check, here and in the other
    // calls that read or set a body's state.
    const btRigidBody& rb = *body._record->rb;
    return FromBt(angular ? rb.getAngularVelocity() : rb.getLinearVelocity());
}

void Physics::SetBodyVelocity(Rigidbody& body, const Vector3& v, bool angular) {
    BodyRecord& rec = *body._record;
    // Brings the centre of mass up to date first, since Bullet's linear velocity is that of the
    // centre of mass.
    if (rec.rebuild) _impl->Flush();
    if (rec.kinematic) return;
    // The factors are 0 on frozen axes, so a velocity set by hand respects the constraints.
    // Setting zero does not wake a sleeping body.
    if (angular)
        rec.rb->setAngularVelocity(ToBt(v) * rec.rb->getAngularFactor());
    else
        rec.rb->setLinearVelocity(ToBt(v) * rec.rb->getLinearFactor());
    if (v.SqrMagnitude() > 0) rec.rb->activate(true);
}

// The modes differ in whether mass and time count. Force and acceleration act over the coming
// step, impulse and velocity change at once; acceleration and velocity change are multiplied by
// the mass so that it cancels out. On a body of mass 2, an Impulse of 4 through the centre adds a
// speed of 2, and a VelocityChange of 4 adds 4.
void Physics::ApplyForce(Rigidbody& body, const Vector3& force, ForceMode mode, const Vector3* atPosition,
                         bool torque) {
    BodyRecord& rec = *body._record;
    // Inertia and centre of mass must be those of the current colliders.
    if (rec.rebuild) _impl->Flush();
    if (rec.kinematic) return;
    btRigidBody& rb = *rec.rb;
    btVector3 f = ToBt(force);
    float mass = body.Mass();
    rb.activate(true);
    if (torque) {
        switch (mode) {
            case ForceMode::Force:
                rb.applyTorque(f);
                break;
            case ForceMode::Acceleration:
                // Waits for the next step, because a torque would be divided by the inertia and
                // turn each body at a different rate.
                rec.angularAcceleration += f;
                break;
            case ForceMode::Impulse:
                rb.applyTorqueImpulse(f);
                break;
            case ForceMode::VelocityChange:
                rb.setAngularVelocity(rb.getAngularVelocity() + f * rb.getAngularFactor());
                break;
        }
        return;
    }
    // Bullet takes the point relative to the centre of mass. Without a point the force acts there
    // and causes no turn.
    btVector3 rel = atPosition ? ToBt(*atPosition) - rb.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * mass, rel);
            break;
    }
}

void Physics::BodyPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const {
    // This is the simulated pose, which can differ from the transform while interpolation is
    // drawing the body between steps.
    btTransform pose = Impl::ObjectPose(*body._record);
    position = FromBt(pose.getOrigin());
    rotation = FromBt(pose.getRotation());
}

// A null position or rotation keeps that part of the present pose. For a sweep only the transform
// is written, and its change flag leads the next flush to set the target; otherwise body and
// transform jump together.
void Physics::SetBodyPose(Rigidbody& body, const Vector3* position, const Quaternion* rotation, bool sweep) {
    BodyRecord& rec = *body._record;
    btTransform pose = Impl::ObjectPose(rec);
    if (position) pose.setOrigin(ToBt(*position));
    if (rotation) pose.setRotation(ToBt(*rotation));
    Transform& t = body.GetTransform();
    if (rec.kinematic && sweep) {
        // The next step sweeps the body there.
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        return;
    }
    _impl->TeleportBody(rec, pose);
    // Brings the start of the next motion to the new pose as well. Without it the step would read
    // the jump as a very fast move and push things with it.
    if (rec.kinematic) rec.rb->setInterpolationWorldTransform(rec.rb->getWorldTransform());
    _impl->WritePose(rec, pose);
}

Vector3 Physics::BodyCenterOfMass(const Rigidbody& body) const {
    return FromBt(body._record->rb->getCenterOfMassPosition());
}

bool Physics::BodySleeping(const Rigidbody& body) const {
    return body._record->rb->getActivationState() == ISLAND_SLEEPING;
}

void Physics::SetBodySleeping(Rigidbody& body, bool sleeping) {
    BodyRecord& rec = *body._record;
    if (rec.kinematic) return;
    if (sleeping) {
        // Stopped before sleeping, or the body would go on with its old motion when something
        // wakes it.
        rec.rb->setLinearVelocity(btVector3(0, 0, 0));
        rec.rb->setAngularVelocity(btVector3(0, 0, 0));
        rec.rb->setActivationState(ISLAND_SLEEPING);
    } else {
        rec.rb->activate(true);
    }
}

// ---- joints ----

void Physics::AddJoint(Joint& joint) {
    // Only registers the joint. A new record is dirty, so the constraint is tried at the next
    // flush, when both bodies may have arrived.
    if (joint._record) return;
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &joint;
    joint._record = rec.get();
    _impl->joints.push_back(std::move(rec));
}

void Physics::RemoveJoint(Joint& joint) {
    JointRecord* rec = joint._record;
    if (!rec) return;
    _impl->DestroyConstraint(*rec);
    joint._record = nullptr;
    auto& list = _impl->joints;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

void Physics::JointChanged(Joint& joint) {
    JointRecord* rec = joint._record;
    if (!rec) return;
    // Anchor, axes or the connected body changed: the frames are taken again from the current poses.
    rec->framesKnown = false;
    _impl->DestroyConstraint(*rec);
    // Set here as well, because DestroyConstraint returns early when there is no constraint to
    // remove.
    rec->dirty = true;
}

// Carries each side's stored frame along with its object's present pose and returns the two
// origins. With no constraint it returns false and leaves both outputs as they were.
bool Physics::JointAnchors(const Joint& joint, Vector3& own, Vector3& connected) const {
    JointRecord* rec = joint._record;
    if (!rec || !rec->constraint) return false;
    own = FromBt((Impl::ObjectPose(*rec->own) * rec->frameOwn).getOrigin());
    connected = FromBt(rec->toWorld ? rec->frameConnected.getOrigin()
                                    : (Impl::ObjectPose(*rec->connected) * rec->frameConnected).getOrigin());
    return true;
}

float Physics::HingeAngle(const Joint& joint) const {
    JointRecord* rec = joint._record;
    if (!rec || !rec->constraint || joint.Kind() != JointKind::Hinge) return 0.0f;
    btTransform ownFrame = Impl::ObjectPose(*rec->own) * rec->frameOwn;
    btTransform connectedFrame =
        rec->toWorld ? rec->frameConnected : Impl::ObjectPose(*rec->connected) * rec->frameConnected;
    // Turn of this side's frame relative to the connected side's about their shared z (the hinge axis).
    btQuaternion rel = connectedFrame.getRotation().inverse() * ownFrame.getRotation();
    // A turn by a about z is the quaternion (0, 0, sin(a/2), cos(a/2)), so twice atan2(z, w) gives
    // a. The result can lie anywhere from -360 to 360, and the two lines below fold it into
    // -180..180: 270 becomes -90.
    float angle =
        2.0f * std::atan2(static_cast<float>(rel.z()), static_cast<float>(rel.w())) * Mathf::Rad2Deg;
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

// ---- queries ----

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // An infinite maxDistance is accepted and cut to a finite length below; NaN is not, as no
    // comparison would catch it later.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast: non-finite ray refused");
        return false;
    }
    Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || maxDistance <= 0.0f) return false;
    // Bullet takes a ray as two end points, so the length has to be finite.
    float length = Mathf::Min(maxDistance, kMaxQueryDistance);
    _impl->Flush();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    Impl::RayCollector cb(*_impl, mask.value, _impl->IncludeTriggers(triggers), true, from, to);
    _impl->world.rayTest(from, to, cb);
    if (cb.found.empty()) return false;
    // The collector may hold farther hits that came in before nearer ones, so the nearest is
    // picked here. Ties go to the lower instance id.
    auto best = std::min_element(cb.found.begin(), cb.found.end(), [](auto& a, auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    hit =
        _impl->MakeHit(*best->collider, from.lerp(to, best->fraction), best->normal, best->fraction * length);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.RaycastAll: non-finite ray refused");
        return out;
    }
    Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || maxDistance <= 0.0f) return out;
    float length = Mathf::Min(maxDistance, kMaxQueryDistance);
    _impl->Flush();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    Impl::RayCollector cb(*_impl, mask.value, _impl->IncludeTriggers(triggers), false, from, to);
    _impl->world.rayTest(from, to, cb);
    // Nearest first, with ties settled by instance id. A collider appears once, even if the ray
    // meets it several times.
    std::sort(cb.found.begin(), cb.found.end(), [](auto& a, auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    for (auto& f : cb.found)
        out.push_back(_impl->MakeHit(*f.collider, from.lerp(to, f.fraction), f.normal, f.fraction * length));
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics.OverlapSphere: centre ({}, {}, {}) radius {} refused", center.x, center.y,
                   center.z, radius);
        return out;
    }
    _impl->Flush();
    // A radius of 0 is allowed and becomes a tiny sphere, which tests what is at the point.
    btSphereShape sphere(Mathf::Max(radius, 1e-4f));
    // The query object never joins the world; contactTest needs only its shape and pose.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    auto& found = _impl->scratchSet;
    found.clear();
    _impl->Overlaps(query, mask.value, _impl->IncludeTriggers(triggers), found);
    std::vector<const ColliderRecord*> sorted(found.begin(), found.end());
    // A hash set has no useful order, so sorting by instance id gives callers a repeatable one.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const ColliderRecord* c : sorted) out.push_back(c->collider);
    return out;
}

// Writes to `hits` first the colliders the capsule overlaps at the start, at distance 0, then
// those it meets on its way, nearest first. It returns how many were written, which is at most the
// size of the span.
int Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                         std::span<RaycastHit> hits, float maxDistance, LayerMask mask,
                         QueryTriggerInteraction triggers) {
    if (!IsFinite(point1) || !IsFinite(point2) || !IsFinite(direction) || !std::isfinite(radius) ||
        radius < 0.0f || std::isnan(maxDistance)) {
        Log::Error("Physics.CapsuleCast: non-finite or negative arguments refused");
        return 0;
    }
    Impl& impl = *_impl;
    impl.Flush();
    bool withTriggers = impl.IncludeTriggers(triggers);
    Vector3 dir = direction.Normalized();
    // A direction or distance of zero gives a length of 0. The overlap test still runs then, and
    // only the sweep is left out.
    float length =
        dir.SqrMagnitude() > 0.0f && maxDistance > 0.0f ? Mathf::Min(maxDistance, kMaxQueryDistance) : 0.0f;
    Vector3 axis = point2 - point1;
    float height = axis.Magnitude();
    // Bullet's capsule stands along y and is turned onto the line between the two points. Points
    // that nearly coincide give no direction, and need none, as the capsule is then a sphere.
    Quaternion turn = height > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis) : Quaternion::identity;
    btCapsuleShape capsule(Mathf::Max(radius, 1e-4f), height);
    btTransform start(ToBt(turn), ToBt((point1 + point2) * 0.5f));

    auto& initial = impl.scratchSet;
    initial.clear();
    btCollisionObject query;
    query.setCollisionShape(&capsule);
    query.setWorldTransform(start);
    impl.Overlaps(query, mask.value, withTriggers, initial);

    auto& results = impl.scratchHits;
    results.clear();
    for (const ColliderRecord* c : initial) {
        // An overlap at the start has no single point of contact, so the hit carries the world
        // origin as its point and a normal against the motion.
        RaycastHit h = impl.MakeHit(*c, btVector3(0, 0, 0), ToBt(-dir), 0.0f);
        results.emplace_back(const_cast<ColliderRecord*>(c), h);
    }
    std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.first->id < b.first->id; });
    size_t initialCount = results.size();
    if (length > 0.0f) {
        btTransform end(start.getRotation(), start.getOrigin() + ToBt(dir * length));
        Impl::SweepCollector cb(mask.value, withTriggers);
        impl.world.convexSweepTest(&capsule, start, end, cb, 0);
        for (auto& f : cb.found) {
            // A collider already reported as overlapping is not listed again with a later
            // distance.
            if (initial.count(f.collider)) continue;
            results.emplace_back(f.collider,
                                 impl.MakeHit(*f.collider, f.point, f.normal, f.fraction * length));
        }
        // Sorts only the swept hits, which leaves the overlaps in front in their order by id.
        std::sort(results.begin() + static_cast<long>(initialCount), results.end(), [](auto& a, auto& b) {
            return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                          : a.first->id < b.first->id;
        });
    }
    // Extra hits are dropped from the end, so a short span loses the farthest ones.
    size_t count = std::min(results.size(), hits.size());
    for (size_t i = 0; i < count; ++i) hits[i] = results[i].second;
    return static_cast<int>(count);
}

}  // namespace engine
