#pragma once
// The victim puppet of a finishing-move template: it wears the computer fighter's look, and its clip's
// events play the blood, the grunt and the muzzle flash.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Duel {

class ExecutionEnemy : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CameraTarget;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::ParticleSystem> blood1Particles;
    engine::Ref<engine::ParticleSystem> blood2Particles;
    engine::Ref<engine::ParticleSystem> blood3Particles;
    engine::Ref<engine::ParticleSystem> blood4Particles;
    engine::Ref<engine::ParticleSystem> blood5Particles;

    static void Describe(engine::Fields<ExecutionEnemy>& f);

    engine::SkinnedMeshRenderer* Body();

    void PlayBlood1() { PlayBlood(blood1Particles); }
    void PlayBlood2() { PlayBlood(blood2Particles); }
    void PlayBlood3() { PlayBlood(blood3Particles); }
    void PlayBlood4() { PlayBlood(blood4Particles); }
    void PlayBlood5() { PlayBlood(blood5Particles); }
    void PlayGrunt();
    void PlayMuzzleFlash();

  private:
    void PlayBlood(const engine::Ref<engine::ParticleSystem>& blood);
};

}  // namespace Duel
