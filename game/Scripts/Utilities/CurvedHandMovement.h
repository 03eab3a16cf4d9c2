#pragma once
// A tutorial hand: it glides along a curve from startPoint, bending toward middlePoint, to endPoint over
// movementDuration while its fill image grows, fades out over fadeDuration, and starts again, for as
// long as it is enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/routine/Routine.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}  // namespace engine

class CurvedHandMovement : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> startPoint, middlePoint, endPoint;
    engine::Ref<engine::UiImage> fillAmount;
    float movementDuration = 1.0f;
    float fadeDuration = 0.3f;

    static void Describe(engine::Fields<CurvedHandMovement>& f);

    void OnEnable() override;

    // The quadratic curve from s toward m to e at u in 0..1.
    static engine::Vector3 Curve(const engine::Vector3& s, const engine::Vector3& m, const engine::Vector3& e, float u);

  private:
    engine::Routine Loop();

    engine::Ref<engine::UiImage> _img;
};
