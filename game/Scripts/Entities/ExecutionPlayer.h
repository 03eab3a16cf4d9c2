#pragma once
// The hero double of a finisher template, on the object of its Animator and body renderer. Once started
// it waits out its clip (and Delay), hands the hero back where the double ended, removes the victim,
// reports the kill and removes itself. Its clip's events cut, zoom and fire the pistols.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/routine/Routine.h"

#include <memory>
#include <string>

namespace engine {
template <typename T>
class Fields;
class Material;
class ParticleSystem;
class SkinnedMesh;
class SkinnedMeshRenderer;
}  // namespace engine

class Enemy;
class Player;

class ExecutionPlayer : public engine::Behaviour {
  public:
    static constexpr float kPistolRecoil = 15.0f;  // degrees the camera kicks per muzzle flash

    engine::Ref<engine::ParticleSystem> slashFX;
    engine::Ref<engine::ParticleSystem> muzzleFlashL;
    engine::Ref<engine::ParticleSystem> muzzleFlashR;
    engine::Ref<engine::Transform> sword;  // one child per sword model, named by sword name
    float Delay = 0.0f;                    // seconds after the clip; the template root sets it

    static void Describe(engine::Fields<ExecutionPlayer>& f);

    // No enemy for a boss: the boss object is gone already and the kill counts as the boss's.
    void StartExecution(Player* player, Enemy* enemy, bool enableSlashFX);
    void ChangeSkin(std::shared_ptr<const engine::SkinnedMesh> mesh, std::shared_ptr<engine::Material> mat);
    void ChangeSword(const std::string& newSwordName);
    void ChangeColor(const engine::Color& col);
    static void SetGameLayerRecursive(engine::GameObject& object, int layer);

    // Clip events.
    void PlaySlashFX();
    void ZoomIn();
    void ZoomOut();
    void PlayMuzzleFlashL();
    void PlayMuzzleFlashR();

    engine::SkinnedMeshRenderer* Body();
    // The point the camera frames: the first child of the first child of the first child.
    engine::Transform* FramingPoint() const;
    bool SlashFXEnabled() const { return _enableSlashFX; }

  private:
    engine::Routine EndSequence();
    void MuzzleFlash(engine::ParticleSystem* flash);

    bool _enableSlashFX = false;
    engine::Ref<Player> _player;
    engine::Ref<Enemy> _enemy;
    bool _withEnemy = false;
};
