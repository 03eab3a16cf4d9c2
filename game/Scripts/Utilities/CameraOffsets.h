#pragma once
// One set of gameplay camera poses, stored with the camera: one for Combo-type levels, one for the others.

#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class CameraOffsets {
  public:
    engine::Vector3 drawingPosition;  // draw view, relative to the hero (absolute with a fixed draw position)
    engine::Vector3 drawingRotation;  // Euler degrees
    engine::Vector3 movingOffset;     // follow view, from the hero's look-ahead point
    engine::Vector3 movingRotation;   // Euler degrees
    float zOffsetAfterInput = 0.0f;   // along world +z once the screen has been touched, where a level asks

    static void Describe(engine::Fields<CameraOffsets>& f);
};
