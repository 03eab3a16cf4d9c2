// Where colliders sit in Bullet (own objects or compound parts) and how they follow their transforms.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

// Decides how a collider is represented in Bullet and keeps that in line with its transform.
// UpdateCollider compares what the collider needs now with what its record holds; on a difference
// it runs Unplace, builds the shape if needed and runs Place, otherwise it just moves what is
// there. Solid convex shapes on a body become children of its compound and take effect at the
// body's rebuild, while triggers, concave meshes and colliders without a body get a collision
// object of their own. The public calls at the end mostly set flags on the record and mark work as
// pending.
btTransform Physics::Impl::ObjectWorldPose(const ColliderRecord& c) const {
    if (c.body) return ObjectPose(*c.body) * c.localToBody * c.offset;
    btTransform t;
    if (!WorldRigid(c.collider->GetTransform(), t)) t.setIdentity();
    return t * c.offset;
}

bool Physics::Impl::RelativePose(const Transform& bodyTransform, const Transform& colliderTransform,
                                 btTransform& out) {
    // A collider on the body's own object is exactly at identity, with no rounding from inverting
    // and multiplying.
    if (&bodyTransform == &colliderTransform) {
        out.setIdentity();
        return true;
    }
    btTransform b, c;
    if (!WorldRigid(bodyTransform, b) || !WorldRigid(colliderTransform, c)) return false;
    // The collider's pose as seen from the body: with no rotation, a body at x = 5 and a collider
    // at x = 7 give x = 2.
    out = b.inverse() * c;
    return true;
}

void Physics::Impl::ApplyMaterial(ColliderRecord& c) {
    if (c.placement == Placement::Object) {
        c.object->setFriction(c.collider->Friction());
        c.object->setRestitution(c.collider->Bounciness());
    } else if (c.placement == Placement::Child) {
        // A child shares the compound's averaged friction and bounciness, so a change has to go
        // through the body's rebuild.
        c.body->rebuild = true;
    }
}

// Expects a record that Unplace has cleared, or one not placed yet; otherwise the old entry in the
// body or world would be left behind.
void Physics::Impl::Place(ColliderRecord& c, BodyRecord* body, bool trigger) {
    c.body = body;
    c.trigger = trigger;
    c.placement = Placement::None;
    // Without a shape nothing enters Bullet. UpdateCollider tries again once a shape exists.
    if (!c.shape) return;
    if (body && !RelativePose(body->body->GetTransform(), c.collider->GetTransform(), c.localToBody))
        c.localToBody.setIdentity();
    // A chunked mesh is a compound of concave parts: placed like a concave mesh.
    const bool concave = c.shape->isConcave() || !c.meshParts.empty();
    if (body && !trigger && !concave) {
        c.placement = Placement::Child;
        // The transform given here is provisional; RebuildBody replaces it with one relative to
        // the new centre of mass.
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
        // Forced after joining, because a kinematic object has to stay awake to be moved with its
        // body.
        rb->forceActivationState(DISABLE_DEACTIVATION);
        c.object = std::move(rb);
    } else {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(c.shape.get());
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        o->setUserPointer(&c);
        o->setUserIndex(kColliderObject);
        // Overlaps are still detected, but nothing is pushed apart.
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get());
        // Triggers stay awake so they see bodies that sleep inside them; static solids sleep like
        // Bullet's own static bodies.
        o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c.object = std::move(o);
    }
    // Needs both placement and object set, as it writes straight to the object.
    ApplyMaterial(c);
    if (body) body->objects.push_back(&c);
    WakeAround(*c.object);
}

// Undoes Place and leaves the record without a body. Calling it on an unplaced collider does no
// harm beyond clearing the fields again.
void Physics::Impl::Unplace(ColliderRecord& c) {
    if (c.placement == Placement::Child) {
        BodyRecord& b = *c.body;
        // Bullet fills the gap with the last child, so the compound's order can differ from
        // b.children afterwards.
        b.compound->removeChildShape(c.shape.get());
        b.children.erase(std::remove(b.children.begin(), b.children.end(), &c), b.children.end());
        b.rebuild = true;
        WakeAround(*b.rb);
    } else if (c.placement == Placement::Object) {
        // Runs before the object leaves the world, while what touches it can still be found.
        WakeAround(*c.object);
        if (auto* rb = btRigidBody::upcast(c.object.get()))
            world.removeRigidBody(rb);
        else
            world.removeCollisionObject(c.object.get());
        // Destroyed after removal, since the world holds a plain pointer to it.
        c.object.reset();
        if (c.body) {
            auto& list = c.body->objects;
            list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        }
    }
    c.placement = Placement::None;
    c.body = nullptr;
}

void Physics::Impl::MoveObject(ColliderRecord& c) {
    if (c.placement != Placement::Object) return;
    btTransform pose = ObjectWorldPose(c);
    if (auto* rb = btRigidBody::upcast(c.object.get())) {
        // Kinematic: only the target, so the step sees the motion as velocity.
        rb->setWorldTransform(pose);
    } else {
        c.object->setWorldTransform(pose);
        // Both transforms are set so that the move is a jump and not read as motion.
        c.object->setInterpolationWorldTransform(pose);
    }
    world.updateSingleAabb(c.object.get());
    // Objects riding on a body move whenever it does; just the free-standing ones wake their
    // surroundings here.
    if (!c.body) WakeAround(*c.object);
}

void Physics::Impl::MoveBodyObjects(BodyRecord& b) {
    for (ColliderRecord* c : b.objects) MoveObject(*c);
}

void Physics::Impl::RefreshPairs(btCollisionObject& o) {
    // An object without a proxy is not in the world and has no pairs to refresh.
    if (!o.getBroadphaseHandle()) return;
    world.refreshBroadphaseProxy(&o);
    // The proxy is a new one: a body passing through goes back into its group's tree.
    if (o.getUserIndex() == kBodyObject) GroupProxy(*static_cast<BodyRecord*>(o.getUserPointer()));
}

void Physics::Impl::RefreshBodyPairs(BodyRecord& b) {
    RefreshPairs(*b.rb);
    for (ColliderRecord* c : b.objects) RefreshPairs(*c->object);
}

// The broadphase asks the filter only when two boxes start to overlap, so a change of who may pair
// with whom among boxes that already overlap is put right here: pairs made or dropped as the filter
// now says.
void Physics::Impl::RepairPairs(btCollisionObject& o) {
    btBroadphaseProxy* self = o.getBroadphaseHandle();
    if (!self) return;
    struct Around : btBroadphaseAabbCallback {
        btBroadphaseProxy* self = nullptr;
        std::vector<btBroadphaseProxy*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            // Overlaps are collected first and the pair cache is changed after the search, so the
            // search does not run over data being edited. Members of the object's own group are
            // included, because theirs are the pairs to drop when it joins.
            if (proxy != self) found.push_back(const_cast<btBroadphaseProxy*>(proxy));
            return true;
        }
    } around;
    around.self = self;
    broadphase.aabbTest(self->m_aabbMin, self->m_aabbMax, around);
    btOverlappingPairCache& cache = *world.getPairCache();
    for (btBroadphaseProxy* other : around.found) {
        // Adding a pair that already exists returns the existing one, so pairs that stay allowed
        // keep their contacts.
        if (filter.needBroadphaseCollision(self, other))
            cache.addOverlappingPair(self, other);
        else
            cache.removeOverlappingPair(self, other, &dispatcher);
    }
}

void Physics::Impl::ForgetPairs(uint64_t id) {
    // A collider can be on either side of a pair, so both ids are checked.
    std::erase_if(pairs, [id](const auto& pair) { return pair.first.first == id || pair.first.second == id; });
}

// Brings one collider up to date. The moved argument says whether its transform changed; without
// it, just flags, body, trigger state and hull use are compared.
void Physics::Impl::UpdateCollider(ColliderRecord& c, bool moved) {
    Collider& col = *c.collider;
    Transform& t = col.GetTransform();
    BodyRecord* want = RecordOf(col.AttachedRigidbody());
    bool trigger = col.IsTrigger();
    Vector3 scale = t.LossyScale();
    // Returns before touching the record, so the last good placement stays and any pending flags
    // remain for a later attempt.
    if (!IsFinite(scale)) {
        Log::Error("Collider '{}': non-finite scale; left where it was", col.Name());
        return;
    }
    // Scale is baked into the shape, so a new scale needs a new shape, whereas a new position or
    // rotation does not.
    if (moved && !SameScale(scale, c.builtScale)) c.rebuildShape = true;
    bool hull = col.Shape() == ColliderShape::Mesh && WantsHull(c, want, trigger);
    if (c.resolve || c.rebuildShape || want != c.body || trigger != c.trigger || hull != c.hull ||
        (c.placement == Placement::None && c.shape)) {
        if (hull && !static_cast<MeshCollider&>(col).Convex() && !c.warnedConcave) {
            Log::Warning("MeshCollider '{}': a concave mesh on a dynamic body is used as its convex hull",
                         col.Name());
            c.warnedConcave = true;
        }
        // Comes before BuildShape because the compound or collision object still refers to the old
        // shape.
        Unplace(c);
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
        // The collider moved along with its body and kept its place in it, which needs no work
        // here and spares the body a rebuild.
        if (SamePose(rel, c.localToBody)) return;
        c.localToBody = rel;
        // A shifted child changes the centre of mass and inertia, so it waits for the rebuild; an
        // own object can simply be moved.
        if (c.placement == Placement::Child)
            c.body->rebuild = true;
        else
            MoveObject(c);
    } else {
        btTransform pose;
        // The pose serves as a check: MoveObject reads the transform again and would fall back to
        // the origin for a non-finite one.
        if (!WorldRigid(t, pose)) {
            Log::Error("Collider '{}': non-finite pose refused", col.Name());
            return;
        }
        MoveObject(c);
    }
}

// ---- colliders ----

void Physics::AddCollider(Collider& collider) {
    // Makes just the record. The shape and the place in the world come later, from UpdateCollider.
    _impl->pending = true;
    if (collider._record) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->id = collider.InstanceId();
    rec->layer = collider.GetGameObject().Layer();
    rec->trigger = collider.IsTrigger();
    collider._record = rec.get();
    _impl->colliders.push_back(std::move(rec));
}

void Physics::RemoveCollider(Collider& collider) {
    _impl->pending = true;
    ColliderRecord* rec = collider._record;
    if (!rec) return;
    // The collider leaves Bullet before its record is destroyed, because the compound or world and
    // the user pointers refer to what the record owns.
    _impl->Unplace(*rec);
    _impl->ForgetPairs(rec->id);
    collider._record = nullptr;
    auto& list = _impl->colliders;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

void Physics::ColliderShapeChanged(Collider& collider) {
    _impl->pending = true;
    if (collider._record) collider._record->rebuildShape = true;
}

void Physics::ColliderTriggerChanged(Collider& collider) {
    _impl->pending = true;
    ColliderRecord* rec = collider._record;
    if (!rec) return;
    rec->resolve = true;
    // The collider's pairs start again in their new kind, so an overlapping body reports an enter.
    _impl->ForgetPairs(rec->id);
}

void Physics::ColliderMaterialChanged(Collider& collider) {
    _impl->pending = true;
    // A free-standing or riding object changes at once, a compound part at its body's next
    // rebuild.
    if (collider._record) _impl->ApplyMaterial(*collider._record);
}

bool Physics::ColliderBounds(const Collider& collider, Vector3& min, Vector3& max) {
    // Pending changes are applied first, so the bounds match the collider as it is now.
    _impl->SyncForQuery();
    ColliderRecord* rec = collider._record;
    // Returns false with min and max untouched when the collider has no shape or no place in the
    // world.
    if (!rec || !rec->shape || rec->placement == Placement::None) return false;
    btVector3 lo, hi;
    rec->shape->getAabb(_impl->ShapeWorldPose(*rec), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
    return true;
}

}  // namespace engine
