#pragma once
// Margins of the duel camera's framing, in world units at the projection plane, and its glide time.

namespace engine {
template <typename T>
class Fields;
}

class CameraSettings {
  public:
    float PaddingLeft = 0.0f;
    float PaddingRight = 0.0f;
    float PaddingUp = 0.0f;
    float PaddingDown = 0.0f;
    float MoveSmoothTime = 0.19f;  // seconds

    static void Describe(engine::Fields<CameraSettings>& f);
};
