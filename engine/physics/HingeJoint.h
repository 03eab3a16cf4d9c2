#pragma once
// A joint that turns about `axis` only, optionally between two angles (degrees, 0 at the pose the
// joint was made in, positive clockwise seen from the tip of the axis).

#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
  public:
    HingeJoint() : Joint(JointKind::Hinge) {}

    static void Describe(Fields<HingeJoint>& f);

    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    float MinLimit() const { return _min; }
    float MaxLimit() const { return _max; }
    // Clamped to -180..180 with min <= max.
    void SetLimits(float min, float max);
    // Current angle from the pose the joint was made in; 0 when not built.
    float Angle() const;

  protected:
    void Sanitize() override;

  private:
    bool _useLimits = false;
    float _min = -90.0f;
    float _max = 90.0f;
};

}  // namespace engine
