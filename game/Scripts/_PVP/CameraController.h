#pragma once
// A small pitch kick for an object of the duel scene: SetRecoil turns the object's x angle up by a
// decaying amount each frame (200 degrees per second of decay). The framing camera has its own recoil;
// this one is for a scene that wants an extra kick.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class CameraController : public engine::Behaviour {
  public:
    static constexpr float kRecoilDecay = 200.0f;  // degrees per second

    static inline engine::Ref<CameraController> instance;

    float recoilAmount = 0.0f;  // degrees

    static void Describe(engine::Fields<CameraController>& f);

    void Awake() override;
    void LateUpdate() override;
    void SetRecoil() { _recoilAngle = recoilAmount; }
    float RecoilAngle() const { return _recoilAngle; }

  private:
    float _recoilAngle = 0.0f;
};

}  // namespace Duel
