/*
 * Gives a rig's bones the colliders, rigid bodies and joints of a ragdoll, or gathers those they
 * already carry. One table, HumanoidBodies, drives both: Build checks the whole rig before it adds
 * anything, measures the bone offsets, then equips the bones in table order, while Collect walks
 * the same table and only looks. A failure comes back as text in the result, with no bodies.
 * Ragdoll::Build tries Collect first and turns to Build when that yields nothing.
 */
#include "engine/rig/RagdollBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/HumanoidRig.h"

#include <cmath>

namespace engine {

namespace {

using R = HumanoidRig;

// Where `other` sits in `bone`'s local space (rig units, whatever the pose of the bones between).
Vector3 LocalOffset(const Transform& bone, const Transform& other) { return bone.InverseTransformPoint(other.Position()); }

// A capsule from the bone's pivot along `span` (local), reaching `radius` past the end.
CapsuleCollider* AddLimb(GameObject& g, const Vector3& span, float radius) {
    auto* c = g.AddComponent<CapsuleCollider>();
    Vector3 a{std::abs(span.x), std::abs(span.y), std::abs(span.z)};
    // The capsule lies along the local axis on which the span is longest, y winning ties, since a
    // capsule can only point along x, y or z (0, 1, 2).
    int axis = a.y >= a.x && a.y >= a.z ? 1 : (a.x >= a.z ? 0 : 2);
    float length = span.Magnitude();
    c->SetDirection(axis);
    c->SetRadius(radius);
    // The height counts the round ends, so it never drops below two radii. Span 0.30 and radius
    // 0.05 give height 0.35 centred at 0.1625: the capsule runs from 0.0125 behind the pivot to
    // 0.3375.
    c->SetHeight(std::max(2.0f * radius, length + radius));
    c->SetCenter(span * 0.5f + span.Normalized() * (radius * 0.25f));
    return c;
}

}  // namespace

// Rows must keep a parent body ahead of its children, because Build connects each joint to a
// Rigidbody added earlier in the same walk. The hips have no joint, so their limits go unread.
// Mass shares need not add up to 1 (these make 0.99), as Build divides by their sum.
const std::vector<RagdollBuilder::BodySpec>& RagdollBuilder::HumanoidBodies() {
    // Twist limits are Euler turns about the bone's x: negative swings a hanging limb forward, so elbows
    // bend only that way and knees only the other.
    static const std::vector<BodySpec> bodies = {
        {R::kHips, nullptr, 0.16f, 0, 0, 0, 0},
        {R::kSpine, R::kHips, 0.26f, -25, 15, 15, 15},
        {R::kHead, R::kSpine, 0.08f, -40, 35, 25, 35},
        {R::kUpperArmL, R::kSpine, 0.035f, -110, 35, 70, 20},
        {R::kLowerArmL, R::kUpperArmL, 0.03f, -130, 0, 15, 10},
        {R::kUpperArmR, R::kSpine, 0.035f, -110, 35, 70, 20},
        {R::kLowerArmR, R::kUpperArmR, 0.03f, -130, 0, 15, 10},
        {R::kUpperLegL, R::kHips, 0.11f, -90, 25, 25, 15},
        {R::kLowerLegL, R::kUpperLegL, 0.07f, 0, 130, 15, 10},
        {R::kUpperLegR, R::kHips, 0.11f, -90, 25, 25, 15},
        {R::kLowerLegR, R::kUpperLegR, 0.07f, 0, 130, 15, 10},
    };
    return bodies;
}

RagdollBuildResult RagdollBuilder::Build(Transform& rigRoot, const RagdollBuildOptions& options) {
    RagdollBuildResult result;
    auto find = [&](const char* name) { return HumanoidRig::Find(rigRoot, name); };
    // Neck, hands and feet get no body, but their positions size the spine, forearm and shin
    // colliders. Once this loop has passed, the find() results for these names can be dereferenced
    // without a check.
    for (const char* needed : {R::kHips, R::kSpine, R::kNeck, R::kHead, R::kUpperArmL, R::kLowerArmL, R::kHandL,
                               R::kUpperArmR, R::kLowerArmR, R::kHandR, R::kUpperLegL, R::kLowerLegL, R::kFootL,
                               R::kUpperLegR, R::kLowerLegR, R::kFootR}) {
        Transform* t = find(needed);
        if (!t) {
            result.error = "ragdoll of '" + rigRoot.GetGameObject().Name() + "': no bone \"" + needed + "\"";
            return result;
        }
    }
    // Ragdoll::Build comes here only after Collect found the set incomplete, so a body on one of
    // these bones is part of a broken set; building over it would mix old and new parts.
    for (const BodySpec& spec : HumanoidBodies())
        if (find(spec.bone)->GetGameObject().GetComponent<Rigidbody>()) {
            result.error = "ragdoll of '" + rigRoot.GetGameObject().Name() + "': bone \"" + spec.bone +
                           "\" already has a body, but not every bone does";
            return result;
        }
    // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
    if (!(options.totalMass > 0.0f) || !std::isfinite(options.totalMass)) {
        result.error = "ragdoll of '" + rigRoot.GetGameObject().Name() + "': total mass must be above 0";
        return result;
    }

    Transform& hips = *find(R::kHips);
    Transform& spine = *find(R::kSpine);
    // All measures are taken in bone space, which cancels the rig's scale, and colliders are set
    // in the same units. Radii follow bone lengths: a thigh of 0.40 gives a leg radius of 0.056.
    Vector3 legL = LocalOffset(hips, *find(R::kUpperLegL)), legR = LocalOffset(hips, *find(R::kUpperLegR));
    float thigh = LocalOffset(*find(R::kUpperLegL), *find(R::kLowerLegL)).Magnitude();
    float legRadius = 0.14f * thigh;
    float torso = LocalOffset(spine, *find(R::kNeck)).Magnitude();
    Vector3 armL = LocalOffset(spine, *find(R::kUpperArmL)), armR = LocalOffset(spine, *find(R::kUpperArmR));
    float upperArm = LocalOffset(*find(R::kUpperArmL), *find(R::kLowerArmL)).Magnitude();
    float armRadius = 0.18f * upperArm;

    float shares = 0.0f;
    for (const BodySpec& s : HumanoidBodies()) shares += s.massShare;

    for (const BodySpec& spec : HumanoidBodies()) {
        Transform& bone = *find(spec.bone);
        GameObject& g = bone.GetGameObject();
        Collider* collider = nullptr;
        std::string name = spec.bone;
        if (name == R::kHips) {
            auto* box = g.AddComponent<BoxCollider>();
            // Narrow enough that the hanging arms clear it: bodies that are not joined must not overlap at
            // rest, or the first dynamic step throws them apart.
            float width = std::abs(legR.x - legL.x) + 1.8f * legRadius;
            // The box runs from one leg radius below the lower hip joint to a tenth of the torso
            // above the spine's pivot. Legs at -0.05, radius 0.056, spine at 0.10 and torso 0.50
            // give -0.106 to 0.15.
            float bottom = std::min(legL.y, legR.y) - legRadius;
            float top = LocalOffset(hips, spine).y + 0.1f * torso;
            box->SetSize({width, top - bottom, 0.65f * width});
            box->SetCenter({0.0f, 0.5f * (top + bottom), 0.0f});
            collider = box;
        } else if (name == R::kSpine) {
            auto* box = g.AddComponent<BoxCollider>();
            // Shoulder distance less both arm radii and 2 cm, so the hanging arms clear the chest:
            // 0.40 apart with radius 0.05 leaves 0.28. The floor of 0.05 keeps the box solid on a
            // very narrow rig.
            float width = std::max(0.05f, std::abs(armR.x - armL.x) - 2.0f * armRadius - 0.02f);
            box->SetSize({width, torso, 0.6f * width});
            box->SetCenter({0.0f, 0.5f * torso, 0.0f});
            collider = box;
        } else if (name == R::kHead) {
            // A box, not a ball: a lying head rests instead of rolling against its neck's limits.
            auto* box = g.AddComponent<BoxCollider>();
            // Sized from the torso, as no bone marks the top of the head: torso 0.50 gives 0.26.
            // Raising the centre by half of that stands the box on the head's pivot.
            float size = 0.52f * torso;
            box->SetSize({0.9f * size, size, size});
            box->SetCenter({0.0f, 0.5f * size, 0.01f});
            collider = box;
        } else if (name == R::kLowerArmL || name == R::kLowerArmR) {
            // The forearm and the hand.
            Vector3 hand = LocalOffset(bone, *find(name == R::kLowerArmL ? R::kHandL : R::kHandR));
            // The span is stretched a fifth beyond the hand's pivot to take in the hand, which has
            // no body of its own.
            collider = AddLimb(g, hand * 1.2f, 0.75f * armRadius);
        } else if (name == R::kUpperArmL || name == R::kUpperArmR) {
            Vector3 elbow = LocalOffset(bone, *find(name == R::kUpperArmL ? R::kLowerArmL : R::kLowerArmR));
            collider = AddLimb(g, elbow, armRadius);
        } else if (name == R::kUpperLegL || name == R::kUpperLegR) {
            Vector3 knee = LocalOffset(bone, *find(name == R::kUpperLegL ? R::kLowerLegL : R::kLowerLegR));
            collider = AddLimb(g, knee, legRadius);
        } else {
            // The shin down past the ankle, so a lying leg rests on its heel.
            Vector3 ankle = LocalOffset(bone, *find(name == R::kLowerLegL ? R::kFootL : R::kFootR));
            collider = AddLimb(g, ankle, 0.8f * legRadius);
        }
        collider->SetFriction(0.8f);

        auto* body = g.AddComponent<Rigidbody>();
        // Dividing by the sum of shares makes the bodies add up to totalMass: of 60 kg the spine
        // gets 60 * 0.26 / 0.99, about 15.8 kg.
        body->SetMass(options.totalMass * spec.massShare / shares);
        body->SetDrag(options.drag);
        body->SetAngularDrag(options.angularDrag);
        body->SetUseGravity(options.useGravity);
        body->SetKinematic(options.kinematic);

        RagdollBody entry{spec.bone, body, collider, {}};
        if (spec.parentBody) {
            Rigidbody* parent = find(spec.parentBody)->GetGameObject().GetComponent<Rigidbody>();
            auto* joint = g.AddComponent<CharacterJoint>();
            joint->SetConnectedBody(parent);
            joint->SetAnchor(Vector3::zero);
            // Twist turns about the bone's x and swing about its z, the axes the table's degrees
            // are meant for. The twist limits below are negated and also swapped, so that low
            // stays under high: a forearm's -130 to 0 becomes 0 to 130.
            joint->SetAxis(Vector3::right);
            joint->SetSwingAxis(Vector3::forward);
            // The joint counts twist clockwise seen from the axis tip, the other way from an Euler turn.
            joint->SetTwistLimits(-spec.highTwist, -spec.lowTwist);
            joint->SetSwingLimits(spec.swing1, spec.swing2);
            entry.joint = joint;
        }
        result.bodies.push_back(std::move(entry));
    }
    return result;
}

// All or nothing: the first bone short of a part empties the list, so a caller can test bodies
// alone. Bodies come out in table order, as they do from Build.
RagdollBuildResult RagdollBuilder::Collect(Transform& rigRoot) {
    RagdollBuildResult result;
    for (const BodySpec& spec : HumanoidBodies()) {
        Transform* bone = HumanoidRig::Find(rigRoot, spec.bone);
        GameObject* g = bone ? &bone->GetGameObject() : nullptr;
        Rigidbody* body = g ? g->GetComponent<Rigidbody>() : nullptr;
        Collider* collider = g ? g->GetComponent<Collider>() : nullptr;
        CharacterJoint* joint = g ? g->GetComponent<CharacterJoint>() : nullptr;
        // A missing bone leaves all three pointers null and is therefore reported as having no
        // body. The hips pass without a joint.
        if (!body || !collider || (spec.parentBody && !joint)) {
            result.bodies.clear();
            result.error = "ragdoll of '" + rigRoot.GetGameObject().Name() + "': bone \"" + spec.bone + "\" has no " +
                           (!body ? "body" : !collider ? "collider" : "joint");
            return result;
        }
        result.bodies.push_back({spec.bone, body, collider, joint});
    }
    return result;
}

}  // namespace engine
