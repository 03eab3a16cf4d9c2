#pragma once
// Shakes its object (a camera, or a rig holding one) with smooth noise: the local position moves up
// to positionAmplitude metres along the object's own axes and the local rotation up to
// rotationAmplitude degrees about them, each times amplitudeGain, at frequency x frequencyGain
// cycles per second of scaled game time (time scale 0 holds the shake where it is). Both gains may
// change at any time without a jump: amplitude gain 0 puts the object back where it would be
// unshaken, frequency gain 0 freezes the shake. The same seed gives the same shake.
//
// The offset is added in LateUpdate on top of wherever other code put the object that frame, and
// taken off again first, so it never accumulates.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>

namespace engine {

template <typename T>
class Fields;

class CameraNoise : public Behaviour {
public:
    static void Describe(Fields<CameraNoise>& f);

    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    Vector3 positionAmplitude{0.05f, 0.05f, 0.0f};  // metres per local axis at gain 1
    Vector3 rotationAmplitude{1.0f, 1.0f, 0.5f};   // degrees about each local axis at gain 1
    float frequency = 1.0f;                          // cycles per second at gain 1
    std::uint32_t seed = 0;

    // The offset applied this frame, in the object's unshaken local frame.
    Vector3 PositionOffset() const { return _positionOffset; }
    Vector3 RotationOffset() const { return _rotationOffset; }  // Euler degrees
    // Smooth noise in [-1, 1]: continuous in `time` (in cycles), one independent curve per channel.
    static float Sample(std::uint32_t seed, int channel, double time);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Restore();

    double _time = 0.0;  // noise time in cycles
    Vector3 _positionOffset;
    Vector3 _rotationOffset;
    bool _applied = false;
    // The pose without the shake, and the pose written with it (to see whether code moved it since).
    Vector3 _basePosition;
    Quaternion _baseRotation;
    Vector3 _writtenPosition;
    Quaternion _writtenRotation;
};

}  // namespace engine
