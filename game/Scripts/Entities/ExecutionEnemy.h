#pragma once
// The victim double of a finisher template, on the object of its Animator and body renderer. It shows the
// weapon the real enemy carried and, on its clip's events, bleeds.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "game/Scripts/Entities/EnemyWeapon.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

class ExecutionEnemy : public engine::Behaviour {
  public:
    engine::Ref<engine::ParticleSystem> blood1Particles;
    engine::Ref<engine::ParticleSystem> blood2Particles;
    engine::Ref<engine::ParticleSystem> blood3Particles;
    bool playBloodSFX = true;  // off for a boss finished with pistols
    engine::Ref<engine::GameObject> gun;
    engine::Ref<engine::GameObject> hammer;
    std::vector<engine::Ref<engine::GameObject>> flamethrowerParts;  // two
    std::vector<engine::Ref<engine::GameObject>> swords;             // two; the first is the single sword

    static void Describe(engine::Fields<ExecutionEnemy>& f);

    // Only the weapon named is shown; a value outside the table shows none.
    void SetWeapon(EnemyWeapon weapon);
    void ChangeMaterial(std::shared_ptr<engine::Material> mat);
    void ChangeColor(const engine::Color& col);

    // Clip events.
    void PlayBlood1();
    void PlayBlood2();
    void PlayBlood3();

    engine::SkinnedMeshRenderer* Body();

  private:
    void Bleed(engine::ParticleSystem* particles);
};
