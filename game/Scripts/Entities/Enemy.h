#pragma once
// Base of the ordinary enemies. One killing blow ends them: the death drops money, throws a ragdoll along
// the blow (or toward the paired object), reports the kill to the level flow and removes the enemy. The
// flags tell the hero which attack to use; the alert flag and icon go from asleep to awake once.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/EnemySkin.h"
#include "game/Scripts/Entities/EnemyWeapon.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

class Player;

class Enemy : public engine::Behaviour {
  public:
    EnemySkin Skin = EnemySkin::BUSINESSMAN;
    engine::TemplateRef ragdoll1Prefab;  // other level types; carries an EnemyRagdoll
    engine::TemplateRef ragdoll2Prefab;  // Rampage, Defend and Rescue levels
    engine::Ref<engine::Transform> PairedObject;  // the strong attack throws the enemy toward it
    bool UsesBossAnimations = false;              // fought with combo hits instead of the decision
    bool TriggerMinigame = false;
    engine::Ref<engine::GameObject> MinigameFX;  // shown from start-up while TriggerMinigame is set
    bool SliceOnKill = false;
    float ExecutionRotationSpeed = 20.0f;
    engine::TemplateRef moneyPrefab;  // carries a DroppedItem
    int minMoneyOnDeath = 0;
    int maxMoneyOnDeath = 0;  // inclusive
    // Shown once alerted; its first child carries a colour tween.
    engine::Ref<engine::GameObject> alertIcon;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};  // in Color levels; read through Color()
    bool IsAttacking = false;  // mid-swing: the hero's touch neither executes nor hits it
    EnemyWeapon Weapon = EnemyWeapon::AK_47;

    static void Describe(engine::Fields<Enemy>& f);

    // The start-up slot: once before the first frame. Overrides run this one first.
    void Start() override;
    // The death. `dir` is the blow's direction (its height is dropped); a paired object replaces it.
    // Only the first call acts, however many blows land in one frame.
    virtual void Ragdoll(const engine::Vector3& dir, float multiplier);
    // A throw at a paired wall or container takes the power bar's fill (0..1) into the upper half of the
    // ragdoll's force range: below about half the body flops to the floor short of what it was thrown at.
    static float PairedThrowStrength(float fill);
    virtual void Alert();
    // One combo hit; a plain enemy ignores it.
    virtual void Attacked() {}

    // minMoneyOnDeath..maxMoneyOnDeath (inclusive) copies of moneyPrefab at the enemy, each sent to the hero.
    void SpawnMoney();
    void MinigameStarted();

    const engine::Color& Color() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }
    // The body renderer's own material instance (the finisher dresses its double in it); null without one.
    std::shared_ptr<engine::Material> Mat() const;

    bool IsDead() const { return _isDead; }
    bool IsAlerted() const { return _alerted; }
    bool MinigameInProgress() const { return _minigameInProgress; }

  protected:
    engine::Ref<Player> _player;
    bool _isDead = false;
    bool _alerted = false;
    bool _minigameInProgress = false;

  private:
    engine::Ref<engine::SkinnedMeshRenderer> _smr;
};
