// The physics subsystem itself: the Bullet world, its entry points from the World, and waking.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"

namespace engine {

using namespace physics_detail;

namespace {

// Replaces Bullet's default, which multiplies the two values. With the average a frictionless
// surface still leaves half of the other side's grip: 0.6 against 0 gives 0.3, where the product
// would be 0.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

Physics::Impl::Impl(Physics& owner)
    : physics(owner),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config),
      matrixVersion(Layers::MatrixVersion()) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    broadphase.SetGroupQuery([](const void* clientObject) -> uint32_t {
        auto* o = static_cast<const btCollisionObject*>(clientObject);
        return o->getUserIndex() == kBodyObject ? static_cast<const BodyRecord*>(o->getUserPointer())->passGroup : 0u;
    });
    world.setGravity(ToBt(owner._gravity));
    world.getSolverInfo().m_numIterations = 10;  // Bullet's default; the ragdoll chain rests stably at it
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

Physics::Impl::~Impl() {
    // Components normally leave before the World drops its subsystems; anything still here is
    // taken out of Bullet before the world that references it goes.
    for (auto& j : joints) {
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

btTransform Physics::Impl::ShapeWorldPose(const ColliderRecord& c) const {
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

struct Physics::Impl::WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        return true;
    }
};

// Bodies resting on something that moves or goes away must not sleep on in mid-air. Bodies passing
// through it rest on nothing of it: a blast's next fragment leaves its packed group alone.
void Physics::Impl::WakeAround(const btCollisionObject& o) {
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    btVector3 pad(0.05f, 0.05f, 0.05f);
    WakeCallback cb;
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    broadphase.AabbTestOutside(min - pad, max + pad, cb, proxy ? broadphase.GroupOf(proxy) : 0u);
}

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

}  // namespace engine
