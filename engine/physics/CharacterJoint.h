#pragma once
// A ball-and-socket joint with limits, for ragdoll bones: twist about `axis` between the low and high
// limits, swing about `swingAxis` up to swing1 either way and about the third axis (axis x
// swingAxis) up to swing2 either way. Degrees; a zero swing limit locks that swing.

#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
  public:
    CharacterJoint() : Joint(JointKind::Character) {}

    static void Describe(Fields<CharacterJoint>& f);

    Vector3 SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& localAxis);
    float LowTwistLimit() const { return _lowTwist; }
    float HighTwistLimit() const { return _highTwist; }
    // Clamped to -177..177 with low <= high.
    void SetTwistLimits(float low, float high);
    float Swing1Limit() const { return _swing1; }
    float Swing2Limit() const { return _swing2; }
    // Swing1 is clamped to 0..85 (beyond that the twist cannot be told from the swing), swing2 to 0..177.
    void SetSwingLimits(float swing1, float swing2);

  protected:
    void Sanitize() override;

  private:
    Vector3 _swingAxis = Vector3::up;
    float _lowTwist = -20.0f;
    float _highTwist = 70.0f;
    float _swing1 = 40.0f;
    float _swing2 = 40.0f;
};

}  // namespace engine
