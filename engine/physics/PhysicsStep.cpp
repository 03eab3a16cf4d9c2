// Sync of moved transforms, the fixed step, continuous clamping and interpolation.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TransformEdits.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

using namespace physics_detail;

namespace {

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

void Physics::Impl::SyncLayer(ColliderRecord& c) {
    int layer = c.collider->GetGameObject().Layer();
    if (layer == c.layer) return;
    c.layer = layer;
    if (c.placement == Placement::Child)
        c.body->rebuild = true;
    else if (c.placement == Placement::Object)
        RefreshPairs(*c.object);
}

void Physics::Impl::SyncBodyPose(BodyRecord& b) {
    Transform& t = b.body->GetTransform();
    if (!t.hasChanged) return;
    btTransform pose;
    if (!WorldRigid(t, pose)) {
        Log::Error("Rigidbody '{}': non-finite transform refused; put back where the body is", b.body->Name());
        WritePose(b, ObjectPose(b));
        return;
    }
    TeleportBody(b, pose);
}

void Physics::Impl::Flush(bool clearFlags) {
    bool matrixChanged = matrixVersion != Layers::MatrixVersion();
    matrixVersion = Layers::MatrixVersion();
    for (auto& c : colliders) {
        SyncLayer(*c);
        Transform& t = c->collider->GetTransform();
        if (t.hasChanged || c->resolve || c->rebuildShape) UpdateCollider(*c, t.hasChanged);
    }
    for (auto& b : bodies) SyncBodyPose(*b);
    for (auto& b : bodies)
        if (b->rebuild) RebuildBody(*b);
    for (auto& j : joints)
        if (j->dirty) BuildJoint(*j);
    if (clearFlags) {
        for (auto& c : colliders) c->collider->GetTransform().hasChanged = false;
        for (auto& b : bodies) b->body->GetTransform().hasChanged = false;
    }
    if (matrixChanged) {
        for (auto& b : bodies) {
            uint32_t collides = 0;
            for (ColliderRecord* c : b->children) collides |= Layers::CollisionMaskOf(c->layer);
            b->collides = collides;
        }
        for (int i = 0; i < world.getNumCollisionObjects(); ++i)
            RefreshPairs(*world.getCollisionObjectArray()[i]);
    }
    pending = false;
    syncedEdits = TransformEdits::Total();
}

// Queries see every move and component change made so far, but a query asked when nothing has changed
// since the last sync costs nothing, and none of them takes a change flag the step still has to read.
void Physics::Impl::SyncForQuery() {
    if (!pending && syncedEdits == TransformEdits::Total() && matrixVersion == Layers::MatrixVersion()) return;
    Flush(false);
}

// One body's colliders and pose, for a force or velocity on a body whose compound is not built yet:
// releasing many bodies at once must not cost a pass over the whole world for each. Change flags stay
// set, so the next step reads these transforms as it would have, and everything else waits for it.
void Physics::Impl::SyncBody(BodyRecord& b) {
    for (Collider* col : b.body->GetComponentsInChildren<Collider>()) {
        ColliderRecord* c = col->_record;
        if (!c) continue;
        SyncLayer(*c);
        Transform& t = col->GetTransform();
        if (t.hasChanged || c->resolve || c->rebuildShape) UpdateCollider(*c, t.hasChanged);
    }
    SyncBodyPose(b);
    if (b.rebuild) RebuildBody(b);
}

namespace {

// The bodies by depth in the hierarchy, parents first, in their own order within a depth (a stable
// counting sort: depths are few). Main thread only; refilled by each use.
const std::vector<BodyRecord*>& OrderParentsFirst(const std::vector<std::unique_ptr<BodyRecord>>& bodies) {
    static std::vector<int> depths;
    static std::vector<size_t> starts;
    static std::vector<BodyRecord*> out;
    depths.clear();
    int deepest = 0;
    for (auto& b : bodies) {
        depths.push_back(Depth(b->body->GetTransform()));
        deepest = std::max(deepest, depths.back());
    }
    starts.assign(static_cast<size_t>(deepest) + 2, 0);
    for (int d : depths) ++starts[static_cast<size_t>(d) + 1];
    for (size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    out.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) out[starts[static_cast<size_t>(depths[i])]++] = bodies[i].get();
    return out;
}

}  // namespace

std::vector<BodyRecord*> Physics::Impl::ParentsFirst() { return OrderParentsFirst(bodies); }

void Physics::Impl::Step(float dt) {
    Flush();
    CountPassThrough();
    for (auto& b : bodies) {
        btRigidBody& rb = *b->rb;
        b->preLinear = rb.getLinearVelocity();
        b->preAngular = rb.getAngularVelocity();
        b->preCenter = rb.getCenterOfMassPosition();
        b->previousPose = ObjectPose(*b);
        if (!b->kinematic && !b->angularAcceleration.fuzzyZero()) {
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  b->angularAcceleration * rb.getAngularFactor() * dt);
            rb.activate(true);
        }
        b->angularAcceleration.setZero();
        if (b->passSteps > 0) --b->passSteps;
    }
    lastStep = dt;
    world.stepSimulation(dt, 0, dt);
    for (BodyRecord* b : OrderParentsFirst(bodies)) {
        Rigidbody& r = *b->body;
        btRigidBody& rb = *b->rb;
        if (b->kinematic) {
            b->currentPose = ObjectPose(*b);
            continue;
        }
        bool awake = rb.isActive();
        if (awake && r.DetectionMode() != CollisionDetectionMode::Discrete) ClampMotion(*b);
        if (awake) {
            rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + dt * r.Drag())));
            btVector3 w = rb.getAngularVelocity() * (1.0f / (1.0f + dt * r.AngularDrag()));
            btScalar cap = r.MaxAngularVelocity();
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
    // Nothing but the step's own writes since the sync at its start.
    syncedEdits = TransformEdits::Total();
    ReportContacts();
}

// Bullet's own motion clamping only runs for single convex shapes, and every body here is a
// compound, so continuous bodies get the same treatment here: a sphere that fits inside the
// body is swept along the step's motion and the body is put back at the first solid thing it
// would have passed through. Its velocity is kept, so the next step meets the contact.
struct Physics::Impl::MotionSweep : btCollisionWorld::ClosestConvexResultCallback {
    MotionSweep(const BodyRecord& b_, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), b(b_), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == b.rb.get() || o->getUserIndex() <= 0 || !o->hasContactResponse()) return false;
        if (!b.rb->checkCollideWithOverride(o)) return false;  // jointed neighbours
        Side self = SideOfObject(b.rb.get()), other = SideOfObject(o);
        return !other.trigger && MayPair(self, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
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

void Physics::Impl::ClampMotion(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    btVector3 from = b.preCenter, to = rb.getCenterOfMassPosition();
    btScalar radius = rb.getCcdSweptSphereRadius();
    if (radius <= 0 || (to - from).length2() <= radius * radius) return;
    btSphereShape sphere(radius * 0.9f);
    btTransform a(btQuaternion::getIdentity(), from), z(btQuaternion::getIdentity(), to);
    MotionSweep cb(b, from, to);
    world.convexSweepTest(&sphere, a, z, cb, 0);
    if (!cb.hasHit()) return;
    btTransform t = rb.getCenterOfMassTransform();
    t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
    rb.setCenterOfMassTransform(t);
    world.updateSingleAabb(&rb);
}

void Physics::Impl::Interpolate() {
    if (!anyInterpolation) return;
    float step = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : lastStep;
    float alpha = step > 0 ? Mathf::Clamp01((Time::time - Time::fixedTime) / step) : 1.0f;
    bool any = false;
    const bool synced = syncedEdits == TransformEdits::Total();
    for (auto& b : bodies) {
        RigidbodyInterpolation mode = b->body->Interpolation();
        if (mode == RigidbodyInterpolation::None) continue;
        any = true;
        if (b->kinematic || !b->rb->isActive()) continue;
        Transform& t = b->body->GetTransform();
        if (t.hasChanged) continue;  // moved by game code since the step: that move wins
        btTransform pose;
        if (mode == RigidbodyInterpolation::Interpolate) {
            pose.setOrigin(b->previousPose.getOrigin().lerp(b->currentPose.getOrigin(), alpha));
            pose.setRotation(b->previousPose.getRotation().slerp(b->currentPose.getRotation(), alpha));
        } else {
            btTransform com;
            btTransformUtil::integrateTransform(b->rb->getCenterOfMassTransform(), b->rb->getLinearVelocity(),
                                                b->rb->getAngularVelocity(), alpha * step, com);
            pose = com * b->principal.inverse();
        }
        WritePose(*b, pose);
    }
    // Shown poses are no moves: a query after them has nothing new to read.
    if (synced) syncedEdits = TransformEdits::Total();
    anyInterpolation = any;
}

}  // namespace engine
