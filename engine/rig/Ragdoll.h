#pragma once
// A character's ragdoll: at creation it builds bodies, colliders and joints on the humanoid bones below
// its object (RagdollBuilder). While kinematic the bodies follow the animated bones (hit boxes that
// push); made dynamic - at death - they fall under gravity and the joints' limits. Where a character
// wants its own pull instead of the world's gravity, switch gravity off and give an acceleration: it
// is added to every dynamic body at each fixed step.
//
// A limp ragdoll whose bodies have all but stopped (none moved 2 cm or turned 8 degrees over half a
// second) is put to sleep, so a body on the floor lies still instead of creeping and twitching as
// the joints and contacts argue; anything that touches it, or a push, wakes it. A body that keeps
// twitching (in a pile, where that argument never ends) is allowed more the longer it lies: from its
// fourth half-second watch on, twice as much per watch, up to 16 cm and 64 degrees.
//
// Going limp switches off the Animator and TwoBoneIK components on the ragdoll's own object, which would
// otherwise pull the bones back into their pose every frame; turning kinematic again leaves them off.
// Game components that want a component on every bone (hit reports from bones) add it to the objects
// of Bodies() after creation.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"
#include "engine/rig/RagdollBuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Ragdoll : public Behaviour {
public:
    static void Describe(Fields<Ragdoll>& f);

    void Awake() override;
    void FixedUpdate() override;

    // Builds once; false (with the reason in Error and the log) when the rig does not fit.
    bool Build();
    bool IsBuilt() const { return !_bodies.empty(); }
    const std::string& Error() const { return _error; }

    bool IsKinematic() const { return _kinematic; }
    // Kinematic to dynamic starts every body at rest where its bone is.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    Vector3 acceleration = Vector3::zero;  // m/s^2 added to each dynamic body every fixed step

    const std::vector<RagdollBody>& Bodies() const { return _bodies; }
    Rigidbody* Body(std::string_view bone) const;
    float TotalMass() const { return _totalMass; }

    // True when every body is asleep.
    bool IsResting() const;

private:
    void StopPosing();
    void WatchForRest();

    float _totalMass = 60.0f;
    bool _kinematic = true;
    bool _useGravity = true;
    std::vector<RagdollBody> _bodies;
    std::string _error;
    std::vector<std::pair<Vector3, Quaternion>> _restFrom;  // poses at the start of the watch
    float _restClock = 0.0f;
    std::vector<std::pair<Vector3, Quaternion>> _restedAt;  // poses it last went to sleep in
    int _failedWatches = 0;  // watches that found it moving since it went limp
};

}  // namespace engine
