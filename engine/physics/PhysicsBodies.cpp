// Rigid bodies: their Bullet mode, compound rebuilds, poses, velocities and forces.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

// Keeps the rigid bodies of the scene in step with their Bullet counterparts. AddBody builds a
// record with an empty compound shape, colliders later join that compound, and RebuildBody turns
// them into mass, centre and inertia before ApplyBodyMode pushes the settings into Bullet. A
// Bullet body sits at its centre of mass, so its transform is the object's pose times the record's
// principal frame, and code that reads or writes poses has to convert between the two. Setters
// that depend on the mass frame first sync a body whose rebuild is still due. RemoveBody saves
// velocity and pass-through state on the component, where AddBody picks them up again.
void Physics::Impl::ApplyBodyMode(BodyRecord& b) {
    Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags();
    if (b.kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass makes Bullet treat the body as immovable, so contacts and forces cannot push
        // it; its motion comes from the poses it is given.
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(r.Mass(), b.inertia);
    }
    // Derives the world-space inverse inertia from the local one just set; without it, torques
    // would still act on the old mass.
    rb.updateInertiaTensor();
    btVector3 gravity(0, 0, 0);
    if (!b.kinematic && r.OwnGravity())
        gravity = ToBt(*r.OwnGravity());
    else if (!b.kinematic && r.UseGravity())
        gravity = ToBt(physics._gravity);
    // Comes after setMassProps because Bullet turns the acceleration into a force using the mass
    // held at this moment. A body's own gravity wins over the world's, and a kinematic body gets
    // none.
    rb.setGravity(gravity);
    auto c = r.Constraints();
    // Gives a factor per world axis, 0 for a frozen one and 1 for a free one: with just
    // FreezePositionY set, the linear factor is (1, 0, 1).
    auto free = [&](RigidbodyConstraints f) { return HasAny(c, f) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(r.SleepSpeed(), r.SleepSpin());
    if (r.DetectionMode() == CollisionDetectionMode::Discrete || b.kinematic) {
        // A threshold of zero switches Bullet's continuous sweep off for this body.
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    } else {
        // Sweep a sphere that fits inside the thinnest part, whenever a step moves the body
        // further than that part is thick.
        float radius = 0.0f;
        // Takes the smallest inner radius, with 0 standing for no part seen yet: parts of 0.3 and
        // 0.1 give 0.1.
        for (ColliderRecord* c : b.children)
            radius = radius == 0.0f ? c->innerRadius : Mathf::Min(radius, c->innerRadius);
        // The floor also covers a body without parts, whose radius of 0 would turn the sweep off.
        radius = Mathf::Max(radius, 0.01f);
        rb.setCcdMotionThreshold(radius);
        rb.setCcdSweptSphereRadius(radius);
    }
    if (b.kinematic) {
        // A kinematic body must stay awake to carry on being moved and to push what it meets. The
        // forced call is used because plain setActivationState does not replace some states.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A body that was kinematic still carries DISABLE_DEACTIVATION, which activate() cannot
        // replace, so it would never sleep again unless the state is forced first.
        if (rb.getActivationState() == DISABLE_DEACTIVATION || rb.getActivationState() == ISLAND_SLEEPING)
            rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    anyInterpolation = anyInterpolation || r.Interpolation() != RigidbodyInterpolation::None;
}

// Recomputes what depends on the set of child colliders: part masses, centre of mass, inertia,
// friction, bounciness and layer masks. The object's pose is held fixed while the centre of mass
// moves inside it.
void Physics::Impl::RebuildBody(BodyRecord& b) {
    b.rebuild = false;
    // Read before the principal frame is replaced below, since the Bullet transform is still
    // expressed with the old one.
    btTransform pose = ObjectPose(b);
    btCompoundShape& compound = *b.compound;
    int n = compound.getNumChildShapes();
    uint32_t layers = 0, collides = 0;
    btScalar friction = 0, restitution = 0;
    std::vector<btTransform> frames(n);
    std::vector<btScalar> masses(n);
    double total = 0;
    for (int i = 0; i < n; ++i) {
        // The record is found through the shape's user pointer, not by index into b.children,
        // because removing a child shape can reorder the compound.
        auto* c = static_cast<ColliderRecord*>(compound.getChildShape(i)->getUserPointer());
        frames[i] = c->localToBody * c->offset;
        layers |= 1u << c->layer;
        collides |= Layers::CollisionMaskOf(c->layer);
        // Friction and bounciness are summed here and averaged below, as a Bullet body has one
        // value of each: parts of 0.2 and 0.6 give 0.4.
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
            // Shares the mass by volume: mass 10 over volumes 1 and 3 gives 2.5 and 7.5. With no
            // volume at all the parts get equal shares, which avoids a division by zero.
            masses[i] = total > 0 ? static_cast<btScalar>(mass * c->volume / total) : mass / n;
            // The children still sit relative to the previous principal frame, so they go back to
            // body space before the new frame is worked out from them.
            compound.updateChildTransform(i, frames[i], false);
        }
        compound.recalculateLocalAabb();
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Shifts the parts so that the compound's origin is the centre of mass and its axes are
        // the principal ones: a part at x = 2 with the centre at x = 1.5 ends up at 0.5.
        for (int i = 0; i < n; ++i) compound.updateChildTransform(i, principal.inverse() * frames[i], false);
        compound.recalculateLocalAabb();
        b.rb->setFriction(friction / n);
        b.rb->setRestitution(restitution / n);
    } else {
        inertia *= mass;
    }
    // Guard against a degenerate part (a flat box) giving a zero moment, which Bullet would take
    // as infinite inertia on that axis.
    for (int k = 0; k < 3; ++k) inertia[k] = std::max<btScalar>(inertia[k], 1e-6f * mass);
    // Compared before b.principal is overwritten. Joint frames are measured from the centre of
    // mass, so a moved frame makes the body's joints stale.
    bool principalMoved = !SamePose(principal, b.principal);
    b.principal = principal;
    b.inertia = inertia;
    // The layer masks decide who may pair with this body, so a change means its existing pairs
    // have to be found afresh.
    bool pairsChanged = layers != b.layers || collides != b.collides;
    b.layers = layers;
    b.collides = collides;
    ApplyBodyMode(b);
    // Follows ApplyBodyMode so that the world-space inertia, which this call recomputes for the
    // new orientation, starts from the new local inertia.
    b.rb->setCenterOfMassTransform(pose * principal);
    world.updateSingleAabb(b.rb.get());
    if (pairsChanged) RefreshPairs(*b.rb);
    WakeAround(*b.rb);
    MoveBodyObjects(b);
    if (principalMoved)
        for (JointRecord* j : b.joints) j->dirty = true;
}

// Steps of zero or less clear the group, whatever id was passed. Setting the group the body
// already has just renews the count, since its pairs are still right.
void Physics::Impl::SetPassThrough(BodyRecord& b, uint32_t group, int steps) {
    uint32_t was = b.passGroup;
    b.passGroup = steps > 0 ? group : 0;
    b.passSteps = b.passGroup != 0 ? steps : 0;
    if (b.passGroup == was) return;
    // Needs b.passGroup already updated, as that is the group whose tree the proxy is moved to.
    // The pairs are repaired afterwards because changing trees leaves them alone.
    GroupProxy(b);
    RepairPairs(*b.rb);
    for (ColliderRecord* c : b.objects) RepairPairs(*c->object);
}

// Only the body's own object: trigger and mesh objects riding along are few and stay with the rest.
void Physics::Impl::GroupProxy(BodyRecord& b) {
    // A body that is not in the world has no proxy, and there is nothing to move.
    if (btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle()) broadphase.SetGroup(proxy, b.passGroup);
}

// Called before each step: a group whose steps have run out pairs again in that step.
void Physics::Impl::CountPassThrough() {
    for (auto& b : bodies)
        if (b->passGroup != 0 && b->passSteps <= 0) SetPassThrough(*b, 0, 0);
}

void Physics::Impl::TeleportBody(BodyRecord& b, const btTransform& pose) {
    if (b.kinematic) {
        // Sets the target alone and leaves the interpolation transform behind, from which Bullet
        // derives a kinematic body's velocity. SetBodyPose closes that gap for a real teleport.
        b.rb->setWorldTransform(pose * b.principal);
    } else {
        b.rb->setCenterOfMassTransform(pose * b.principal);
        b.rb->activate(true);
    }
    // Both ends of the interpolation get the same pose, so the jump is not smeared over the frames
    // between two steps.
    b.previousPose = b.currentPose = pose;
    world.updateSingleAabb(b.rb.get());
    MoveBodyObjects(b);
}

void Physics::Impl::WritePose(BodyRecord& b, const btTransform& pose) {
    // The body's colliders below it are carried along, not moved: their place in the body stays, so
    // they keep the flags they had (a move by game code since the last sync is still seen).
    Transform& t = b.body->GetTransform();
    std::vector<char>& flags = scratchFlags;
    flags.clear();
    // Records the flags in the order children, then objects. The restore below walks the same
    // lists in the same order, because flags are matched by position alone.
    auto note = [&](const ColliderRecord* c) { flags.push_back(c->collider->GetTransform().hasChanged); };
    auto restore = [&, k = size_t{0}](const ColliderRecord* c) mutable {
        Transform& own = c->collider->GetTransform();
        // A collider on the body's own object shares its Transform, whose flag is to stay cleared.
        // The index still advances so that later colliders get their own flags.
        if (&own != &t) own.hasChanged = flags[k] != 0;
        ++k;
    };
    for (ColliderRecord* c : b.children) note(c);
    for (ColliderRecord* c : b.objects) note(c);
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Cleared so that the next sync does not take this write for a move made by game code.
    t.hasChanged = false;
    for (ColliderRecord* c : b.children) restore(c);
    for (ColliderRecord* c : b.objects) restore(c);
}

// ---- bodies ----

void Physics::AddBody(Rigidbody& body) {
    _impl->pending = true;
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
    // Says what kind of record the user pointer leads to; RefreshPairs tests it before casting to
    // BodyRecord.
    b.rb->setUserIndex(kBodyObject);
    // Keeps the world from overwriting the gravity that ApplyBodyMode chooses for this body.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btTransform pose;
    if (!WorldRigid(body.GetTransform(), pose)) {
        Log::Error("Rigidbody '{}': non-finite transform refused; the body starts at the origin",
                   body.Name());
        pose.setIdentity();
    }
    b.rb->setCenterOfMassTransform(pose);
    b.previousPose = b.currentPose = pose;
    if (!b.kinematic) {
        b.rb->setLinearVelocity(ToBt(body._velocity));
        b.rb->setAngularVelocity(ToBt(body._angularVelocity));
    }
    b.passGroup = body._passGroup;
    b.passSteps = body._passSteps;
    body._record = &b;
    // Applied before the body joins, because Bullet files it by its static and kinematic flags at
    // that moment. It is applied again below so that the settings in force afterwards are the
    // record's own.
    _impl->ApplyBodyMode(b);
    _impl->world.addRigidBody(b.rb.get());
    _impl->GroupProxy(b);
    _impl->ApplyBodyMode(b);
    _impl->bodies.push_back(std::move(rec));
    // Colliders below it may have been static or part of a body higher up.
    for (Collider* c : body.GetComponentsInChildren<Collider>())
        if (c->_record) c->_record->resolve = true;
    // A joint without a constraint may have been waiting for this body, so it gets another try.
    for (auto& j : _impl->joints)
        if (!j->constraint) j->dirty = true;
}

void Physics::RemoveBody(Rigidbody& body) {
    _impl->pending = true;
    BodyRecord* rec = body._record;
    if (!rec) return;
    Impl& impl = *_impl;
    // A copy, so that the loop does not depend on a list which destroying a constraint may change.
    // Constraints go first because they refer to the Bullet body.
    std::vector<JointRecord*> joints = rec->joints;
    for (JointRecord* j : joints) impl.DestroyConstraint(*j);
    body._velocity = FromBt(rec->rb->getLinearVelocity());
    body._angularVelocity = FromBt(rec->rb->getAngularVelocity());
    if (rec->kinematic) body._velocity = body._angularVelocity = Vector3::zero;
    // A group whose steps have run out is not carried over to the next AddBody.
    body._passGroup = rec->passSteps > 0 ? rec->passGroup : 0;
    body._passSteps = body._passGroup != 0 ? rec->passSteps : 0;
    body._record = nullptr;
    // Copied because Unplace erases from both lists while the loop runs.
    std::vector<ColliderRecord*> attached = rec->children;
    attached.insert(attached.end(), rec->objects.begin(), rec->objects.end());
    for (ColliderRecord* c : attached) {
        impl.Unplace(*c);
        c->resolve = true;
    }
    // Neighbours are woken while the body is still in the world; something resting on it would
    // otherwise hang in the air asleep.
    impl.WakeAround(*rec->rb);
    impl.world.removeRigidBody(rec->rb.get());
    auto& list = impl.bodies;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

void Physics::BodySettingsChanged(Rigidbody& body) {
    _impl->pending = true;
    BodyRecord* rec = body._record;
    if (!rec) return;
    Impl& impl = *_impl;
    if (rec->kinematic != body.IsKinematic()) {
        impl.Flush();
        rec->kinematic = body.IsKinematic();
        // Taken out and added again so that Bullet files the body by its new flags instead of
        // those it had on joining.
        impl.world.removeRigidBody(rec->rb.get());
        impl.ApplyBodyMode(*rec);
        if (!rec->kinematic) {
            // A kinematic body's velocity was derived from how it was moved; the body starts its
            // dynamic life at rest rather than flying off with it.
            rec->rb->setLinearVelocity(btVector3(0, 0, 0));
            rec->rb->setAngularVelocity(btVector3(0, 0, 0));
            rec->rb->setInterpolationWorldTransform(rec->rb->getCenterOfMassTransform());
        }
        impl.world.addRigidBody(rec->rb.get());
        impl.GroupProxy(*rec);
        impl.ApplyBodyMode(*rec);
        // Concave meshes change how they ride along; trigger objects change which pairs they take.
        for (ColliderRecord* c : rec->children) c->resolve = true;
        for (ColliderRecord* c : rec->objects) c->resolve = true;
        impl.RefreshBodyPairs(*rec);
        return;
    }
    // Mass and detection mode feed the inertia and sweep radius worked out by the rebuild.
    rec->rebuild = true;
    // Lets gravity, constraints and thresholds take effect at once; until the rebuild runs, the
    // inertia is still the previous one.
    impl.ApplyBodyMode(*rec);
}

Vector3 Physics::BodyVelocity(const Rigidbody& body, bool angular) const {
    const btRigidBody& rb = *body._record->rb;
    return FromBt(angular ? rb.getAngularVelocity() : rb.getLinearVelocity());
}

void Physics::SetBodyVelocity(Rigidbody& body, const Vector3& v, bool angular) {
    BodyRecord& rec = *body._record;
    if (rec.rebuild) _impl->SyncBody(rec);
    if (rec.kinematic) return;
    // Setting a velocity bypasses Bullet's axis factors, so they are applied here: (3, 5, 0) with
    // Y frozen becomes (3, 0, 0).
    if (angular)
        rec.rb->setAngularVelocity(ToBt(v) * rec.rb->getAngularFactor());
    else
        rec.rb->setLinearVelocity(ToBt(v) * rec.rb->getLinearFactor());
    // Setting a zero velocity leaves a sleeping body asleep.
    if (v.SqrMagnitude() > 0) rec.rb->activate(true);
}

void Physics::ApplyForce(Rigidbody& body, const Vector3& force, ForceMode mode, const Vector3* atPosition,
                         bool torque) {
    BodyRecord& rec = *body._record;
    // Inertia and centre of mass must be those of the current colliders.
    if (rec.rebuild) _impl->SyncBody(rec);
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
                // Bullet has no call for angular acceleration, so requests are summed in the
                // record.
                rec.angularAcceleration += f;
                break;
            case ForceMode::Impulse:
                rb.applyTorqueImpulse(f);
                break;
            case ForceMode::VelocityChange:
                // Written straight to the velocity, so the angular factor has to be applied by
                // hand; the torque calls above apply it themselves.
                rb.setAngularVelocity(rb.getAngularVelocity() + f * rb.getAngularFactor());
                break;
        }
        return;
    }
    // Bullet wants the arm from the centre of mass. Without a position the arm is zero and the
    // push causes no spin.
    btVector3 rel = atPosition ? ToBt(*atPosition) - rb.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: an acceleration of 5 on mass 2 is a
            // force of 10. VelocityChange does the same with an impulse.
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
    btTransform pose = Impl::ObjectPose(*body._record);
    position = FromBt(pose.getOrigin());
    rotation = FromBt(pose.getRotation());
}

void Physics::SetBodyPose(Rigidbody& body, const Vector3* position, const Quaternion* rotation, bool sweep) {
    BodyRecord& rec = *body._record;
    btTransform pose = Impl::ObjectPose(rec);
    // A null position or rotation keeps the current value.
    if (position) pose.setOrigin(ToBt(*position));
    if (rotation) pose.setRotation(ToBt(*rotation));
    Transform& t = body.GetTransform();
    if (rec.kinematic && sweep) {
        // The next step sweeps the body there.
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        return;
    }
    _impl->TeleportBody(rec, pose);
    // Brings the interpolation transform level with the new pose, so the next step sees no
    // distance covered and derives no velocity from the teleport.
    if (rec.kinematic) rec.rb->setInterpolationWorldTransform(rec.rb->getWorldTransform());
    _impl->WritePose(rec, pose);
}

Vector3 Physics::BodyCenterOfMass(const Rigidbody& body) const {
    return FromBt(body._record->rb->getCenterOfMassPosition());
}

bool Physics::BodySleeping(const Rigidbody& body) const {
    // A body that merely wants to sleep but whose island is still awake counts as awake.
    return body._record->rb->getActivationState() == ISLAND_SLEEPING;
}

void Physics::SetBodySleepThresholds(Rigidbody& body) {
    body._record->rb->setSleepingThresholds(body.SleepSpeed(), body.SleepSpin());
}

void Physics::SetBodyPassThrough(Rigidbody& body) {
    _impl->SetPassThrough(*body._record, body._passGroup, body._passSteps);
}

uint32_t Physics::BodyPassThroughGroup(const Rigidbody& body) const {
    return body._record->passGroup;
}

void Physics::SetBodySleeping(Rigidbody& body, bool sleeping) {
    BodyRecord& rec = *body._record;
    if (rec.kinematic) return;
    if (sleeping) {
        // Cleared so that the body does not resume its old motion when something wakes it.
        rec.rb->setLinearVelocity(btVector3(0, 0, 0));
        rec.rb->setAngularVelocity(btVector3(0, 0, 0));
        rec.rb->setActivationState(ISLAND_SLEEPING);
    } else {
        rec.rb->activate(true);
    }
}

}  // namespace engine
