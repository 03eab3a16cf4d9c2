// Joints as Bullet constraints, built once both bodies are in the world.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

namespace engine {

using namespace physics_detail;

// Leaves dirty as it was when there is no constraint, which is why JointChanged sets the flag
// itself. Otherwise the joint leaves the lists of both bodies and is marked for building again.
void Physics::Impl::DestroyConstraint(JointRecord& j) {
    if (!j.constraint) return;
    // The world holds a plain pointer to the constraint, so it must let go before reset() frees
    // it.
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    for (BodyRecord* b : {j.own, j.connected}) {
        if (!b) continue;
        auto& list = b->joints;
        list.erase(std::remove(list.begin(), list.end(), &j), list.end());
    }
    j.own = j.connected = nullptr;
    j.dirty = true;
}

// Frame whose x axis is `axis` and y axis `secondary` made perpendicular to it, at `origin`.
btTransform Physics::Impl::Frame(const btVector3& origin, btVector3 axis, btVector3 secondary) {
    axis.normalize();
    // Takes away the part of secondary that lies along axis. A zero or parallel secondary leaves
    // almost nothing, and a world axis stands in: for axis (0, 1, 0) that is (1, 0, 0), which
    // makes the third column (0, 0, -1).
    secondary -= axis * axis.dot(secondary);
    if (secondary.length2() < 1e-10f) {
        btVector3 other = btFabs(axis.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        secondary = other - axis * axis.dot(other);
    }
    secondary.normalize();
    btVector3 third = axis.cross(secondary);
    btMatrix3x3 basis(axis.x(), secondary.x(), third.x(), axis.y(), secondary.y(), third.y(), axis.z(),
                      secondary.z(), third.z());
    return btTransform(basis, origin);
}

// Drops the old constraint, then either builds a new one or leaves the joint dirty to be tried
// again. The joint enters the bodies' lists only at the end, so an early return leaves no
// half-made links.
void Physics::Impl::BuildJoint(JointRecord& j) {
    Joint& joint = *j.joint;
    DestroyConstraint(j);
    // Cleared after DestroyConstraint, which may have just set it.
    j.dirty = false;
    BodyRecord* own = RecordOf(joint.GetComponent<Rigidbody>());
    Rigidbody* connectedBody = joint.ConnectedBody();
    BodyRecord* connected = RecordOf(connectedBody);
    if (!own || (connectedBody && !connected)) {
        if (!own && !j.warned) {
            Log::Warning("Joint '{}': needs a Rigidbody in the world on its own object", joint.Name());
            j.warned = true;
        }
        j.dirty = true;  // waits for the bodies
        return;
    }
    if (own->rebuild || (connected && connected->rebuild)) {
        j.dirty = true;
        return;
    }
    bool toWorld = connected == nullptr;
    // Frames are taken from the current poses when unknown, or when the connected side switches
    // between a body and the world, since frameConnected is in a different space for each. Any
    // other rebuild reuses them, so a joint bent at that moment keeps its rest pose.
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
            btVector3 x = m.getColumn(0), y = m.getColumn(1), z = m.getColumn(2);
            // The columns become y, z, x. This cyclic shift puts the joint axis on z and keeps the
            // basis right-handed.
            frameWorld.setBasis(btMatrix3x3(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z()));
        }
        j.frameOwn = ObjectPose(*own).inverse() * frameWorld;
        j.frameConnected = toWorld ? frameWorld : ObjectPose(*connected).inverse() * frameWorld;
        j.framesKnown = true;
        j.toWorld = toWorld;
    }
    btRigidBody& rbOwn = *own->rb;
    btRigidBody& rbConnected = toWorld ? btTypedConstraint::getFixedBody() : *connected->rb;
    // The stored frames are relative to the objects; the inverse of principal carries them into
    // the space of the Bullet bodies.
    btTransform inOwn = own->principal.inverse() * j.frameOwn;
    btTransform inConnected = toWorld ? j.frameConnected : connected->principal.inverse() * j.frameConnected;
    // The connected side is frame A, so limits read as this body's turn relative to its parent.
    if (joint.Kind() == JointKind::Character) {
        auto& cj = static_cast<CharacterJoint&>(joint);
        auto c =
            std::make_unique<btGeneric6DofSpring2Constraint>(rbConnected, rbOwn, inConnected, inOwn, RO_XYZ);
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        float d = Mathf::Deg2Rad;
        c->setAngularLowerLimit(
            btVector3(cj.LowTwistLimit() * d, -cj.Swing1Limit() * d, -cj.Swing2Limit() * d));
        c->setAngularUpperLimit(
            btVector3(cj.HighTwistLimit() * d, cj.Swing1Limit() * d, cj.Swing2Limit() * d));
        j.constraint = std::move(c);
    } else {
        auto& hj = static_cast<HingeJoint&>(joint);
        auto c = std::make_unique<btHingeConstraint>(rbConnected, rbOwn, inConnected, inOwn, false);
        // Negating swaps the ends, so the maximum goes first: limits of -30 and 90 degrees are
        // passed as -90 and 30.
        if (hj.UseLimits())
            c->setLimit(-hj.MaxLimit() * Mathf::Deg2Rad, -hj.MinLimit() * Mathf::Deg2Rad);
        else
            c->setLimit(1.0f, -1.0f);  // lower above upper: free
        j.constraint = std::move(c);
    }
    // Bullet's flag disables collision between the linked bodies, hence the negation.
    world.addConstraint(j.constraint.get(), !joint.EnableCollision());
    j.own = own;
    j.connected = connected;
    own->joints.push_back(&j);
    if (connected) connected->joints.push_back(&j);
    // Sleeping bodies would not react to the new constraint, so both are woken.
    rbOwn.activate(true);
    if (connected) connected->rb->activate(true);
}

// ---- joints ----

void Physics::AddJoint(Joint& joint) {
    _impl->pending = true;
    if (joint._record) return;
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &joint;
    // The record stays at the same address when its unique_ptr moves into the list, so this
    // pointer stays valid.
    joint._record = rec.get();
    _impl->joints.push_back(std::move(rec));
}

void Physics::RemoveJoint(Joint& joint) {
    _impl->pending = true;
    JointRecord* rec = joint._record;
    if (!rec) return;
    // Must come before the erase below: the bodies' lists hold plain pointers to this record.
    _impl->DestroyConstraint(*rec);
    joint._record = nullptr;
    auto& list = _impl->joints;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

void Physics::JointChanged(Joint& joint) {
    _impl->pending = true;
    JointRecord* rec = joint._record;
    if (!rec) return;
    // Anchor, axes or the connected body changed: the frames are taken again from the current poses.
    rec->framesKnown = false;
    _impl->DestroyConstraint(*rec);
    rec->dirty = true;
}

// Gives both anchors in world space, each from its own side, so the gap between them shows how far
// the joint is stretched. Returns false and leaves the outputs alone while no constraint exists.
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
    // Half the turn is atan2(z, w), so doubling can go past 180 degrees and is wrapped: for a 200
    // degree turn z is 0.985 and w is -0.174, giving 100, then 200, then -160.
    float angle =
        2.0f * std::atan2(static_cast<float>(rel.z()), static_cast<float>(rel.w())) * Mathf::Rad2Deg;
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

}  // namespace engine
