#pragma once
// A sentry: it turns in place in steps (rotationAmount degrees over rotationDuration, then idleDelay
// still, always the same way), sees with a cone, and fires hitscan shots at the hero for as long as it
// sees it, going back to turning the moment it does not. It starts awake, without showing its icon.

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Entities/Enemy.h"

namespace engine {
class Animator;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class VisionCone;

class StationaryEnemy : public Enemy {
  public:
    float idleDelay = 2.0f;
    float rotationAmount = 90.0f;
    float rotationDuration = 1.0f;
    bool rotateClockwise = true;
    float sightRange = 8.0f;
    float sightAngle = 60.0f;
    engine::LayerMask detectPlayerLM;
    float gunFireRate = 1.0f;
    engine::Ref<engine::LineRenderer> gunLineFX;
    engine::Ref<engine::ParticleSystem> gunMuzzleFlash;

    static void Describe(engine::Fields<StationaryEnemy>& f);

    void Start() override;
    void Update() override;

    bool IsRotating() const { return _isRotating; }
    bool SeesHero() const { return _seesHero; }
    VisionCone* Cone() const;

  private:
    void Turn(float dt);
    void Attack(float dt);

    engine::Ref<engine::Animator> _anim;
    engine::Ref<VisionCone> _visionCone;
    int _rotationMultiplier = 1;
    float _timer = 0.0f;
    bool _isRotating = false;
    float _shootTimer = 0.0f;
    bool _seesHero = false;
};
