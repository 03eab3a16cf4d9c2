#pragma once
// Turns the bones of a humanoid rig into a ragdoll: eleven bodies (hips, spine, head, upper and lower
// arms, upper and lower legs), each with a collider sized from the rig's own bone lengths and, but for
// the hips, a CharacterJoint with limits tying it to its parent body. Hands ride on the lower arms,
// feet on the lower legs, chest and neck on the spine; everything else below a body moves with it.
//
// Joint axes are the bone's local x (twist: the limb's forward/backward swing) and z (swing axis, the
// sideways swing); in the rest pose of the layout those are the character's right and forward.
// Colliders are in the bones' local units, so a scaled rig (a bigger boss) gets scaled colliders.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;

struct RagdollBody {
    std::string bone;
    Ref<Rigidbody> body;
    Ref<Collider> collider;
    Ref<CharacterJoint> joint;  // empty for the hips
};

struct RagdollBuildOptions {
    float totalMass = 60.0f;  // kilograms, spread over the bodies by a fixed share each
    bool kinematic = true;    // bodies follow the animated bones until made dynamic
    bool useGravity = true;
    float drag = 0.05f;
    float angularDrag = 2.0f;  // keeps a settled body from rocking for long
};

struct RagdollBuildResult {
    std::vector<RagdollBody> bodies;  // parents before children
    std::string error;                // empty on success; nothing was added when it is not
};

class RagdollBuilder {
public:
    struct BodySpec {
        const char* bone;
        const char* parentBody;  // nullptr for the hips
        float massShare;
        float lowTwist, highTwist;  // degrees of Euler turn about the bone's x away from the rest pose
        float swing1, swing2;       // degrees either way, as CharacterJoint takes them
    };
    static const std::vector<BodySpec>& HumanoidBodies();

    // Adds the bodies below `rigRoot`. A rig that lacks a bone, or has bodies on some of these bones but
    // not all, is refused with an error naming the bone; nothing is added then.
    static RagdollBuildResult Build(Transform& rigRoot, const RagdollBuildOptions& options = {});
    // The bodies already on the rig (a copy of a built ragdoll, or one written out in a template);
    // empty bodies when any body or joint is missing.
    static RagdollBuildResult Collect(Transform& rigRoot);
};

}  // namespace engine
