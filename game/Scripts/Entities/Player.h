#pragma once
// The hero: the one Player in each level template, on the rig's root next to its Animator and body
// renderer, with a Rigidbody and a solid collider. It carries its hit points (Hittable), moves by one
// of three control schemes chosen every physics step (a path drawn on the ground when the level uses
// drawn controls; else the auto-run in Runner levels; else the joystick), stumbles on obstacles, jumps,
// changes equipment, leads the rescued hostages and ends the level at the finish line. Its hit points
// carry over between levels under "PlayerHP".
//
// A dead hero is held like a busy one and taken out of physics while its ragdoll lies there: it neither
// moves, nor touches anything, nor finishes the level, so that a revive finds it where it fell and able
// to play on.
//
// The fight: contact decides, never a button. A touch of the hero's body (or of its AttackCollider, where
// that is active) on an enemy picks one attack in Execute; combos, slashes and strong attacks are
// routines timed by the clips' events (AttackEffect, AttackEnded, TriggerHit, ComboEnded, PlaySlashFX).

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/EnemySkin.h"
#include "game/Scripts/Entities/Hittable.h"
#include "game/Scripts/Objects/LevelType.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Animator;
class Collider;
class LineRenderer;
class Material;
class ParticleSystem;
class Rigidbody;
class SkinnedMesh;
class SkinnedMeshRenderer;
}  // namespace engine

class Boss;
class Enemy;
class ExecutionPlayer;
class Hostage;
class LevelColors;
class PlayerRagdoll;
class RescueManager;
class Skin;

class Player : public Hittable {
  public:
    static constexpr const char* PREFS_PLAYER_HP = "PlayerHP";
    static constexpr const char* kDefaultSword = "Lightsaber";
    static constexpr float kLineLift = 0.01f;  // the path line floats this far over the ground

    // The damage flash; a plain white lit material unless one is given.
    std::shared_ptr<engine::Material> whiteMat;
    float whiteFlashDuration = 0.1f;
    float timeScaleDuringDraw = 1.0f;
    float distanceForNextRay = 0.1f;  // inches of finger travel between sampled path points
    float waypointDistanceTreshold = 0.7f;
    float movementSpeed = 3.5f;  // path speed, and the joystick's at full stick before the speed upgrade
    float moneyMagnetRadius = 1.0f;
    float alertRadius = 0.0f;
    engine::TemplateRef lineRendererPrefab;  // holds the path's LineRenderer; one is made when none is given
    engine::LayerMask lineCheckLM = engine::LayerMask(1u << 10);
    float delayAfterStumbling = 1.0f;
    engine::Ref<engine::Transform> RootBone;
    engine::TemplateRef ragdollPrefab;  // carries a PlayerRagdoll
    engine::Ref<engine::GameObject> attackCollider;
    float runnerSpeed = 0.0f;
    float runnerHorizontalSpeed = 0.0f;
    float levelWidth = 0.0f;
    float runnerAnimSpeed = 1.0f;
    float runnerBoostAnimSpeed = 1.0f;
    float runnerAcceleration = 0.0f;
    float runnerDeceleration = 0.0f;
    engine::Ref<engine::GameObject> runnerTrail;
    engine::Ref<engine::ParticleSystem> ItemCollectFX;
    engine::Ref<engine::ParticleSystem> cashCollectFX;
    engine::Ref<engine::ParticleSystem> colorChangeParticles;
    engine::Ref<engine::ParticleSystem> slashFX;
    int CivilianGap = 15;  // frames of the hero's trail between one follower and the next
    float CivilianSpeed = 5.0f;
    float CivilianGapElevator = 0.0f;
    float CivilianSpeedToElevator = 0.0f;
    engine::Ref<engine::GameObject> swordParent;  // one child per sword model, named by sword name
    std::vector<engine::Ref<engine::GameObject>> pistols;
    engine::TemplateRef pistolExecutionPrefab;  // the finisher of every look while the hero carries pistols
    bool enableSlashFXOnExecutions = true;

    bool IsUsingPistols = false;
    bool IsExecuting = false;
    bool IsBusy = false;
    bool IsOnGround = false;
    bool UseDrawControls = false;
    float RagdollForceMultiplier = 1.0f;
    bool DisableStumbling = false;
    ::LevelType LevelType = ::LevelType::Execute;

    static void Describe(engine::Fields<Player>& f);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A hostage first touched while the hero was busy is freed once it is free, still touching.
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The fight's decision for a touched enemy: a strong or slice attack, a finisher or a plain attack.
    // A standing hero decides nothing unless a combo holds this enemy.
    void Execute(Enemy* enemy);
    // Combos: only while moving; on an enemy only if it is an AdvancedEnemy that is not busy.
    void EnemyHit(Enemy* enemy);
    void BossHit(Boss* boss);
    // Full-body attack in Combo levels, upper-body slash in all others.
    void Attack(Enemy* enemy);
    engine::Routine HandleAttack1(engine::Ref<Enemy> enemy);
    engine::Routine HandleAttack2(engine::Ref<Enemy> enemy);
    engine::Routine HandleStrongAttack(engine::Ref<Enemy> enemy);
    engine::Routine SetCameraMode();
    // Clip events.
    void AttackEffect() { _attacking = true; }
    void AttackEnded() { _attacking = false; }
    void TriggerHit();
    void ComboEnded();
    void PlaySlashFX();

    bool IsAttacking() const { return _attacking; }
    int AttackCounter() const { return _attackCounter; }
    Enemy* ComboEnemy() const;
    Boss* ComboBoss() const;

    bool IsMoving() const { return _isMoving; }
    bool IsFinished() const { return _finished; }
    bool IsFalling() const { return _isFalling; }
    bool AlertTriggerArmed() const { return _alertArmed; }

    void StopMoving(bool changeCamera);
    void Jump(const engine::Vector3& force);
    void SpeedBoost(float speedBoost, float duration);
    void FinalPlatformReached(const engine::Vector3& dir);
    void EndLevel(const engine::Vector3& elevatorPos);
    void RotateTowardsFinishLine();
    void ToggleLock(bool locked);
    void ToggleShootout(bool enabled);
    void EnableAlertTrigger();
    void TriggerCashFX();
    void AddPerson(Hostage* person);
    // The followers' places at the level end: a ring of CivilianGapElevator around centerPoint.
    void MoveHostages(const engine::Vector3& centerPoint);
    // Finishers: a staged kill played by two doubles in a finisher template, one at a time (IsExecuting);
    // a second call meanwhile does nothing. The hero is on the layer "UICamera" until the kill is counted.
    void HandleExecution(Enemy* enemy);
    void ExecuteBoss(Boss* boss);

    void ChangeToPistols();
    void ChangeToSword();
    // A name without a sword child is reported and the current sword stays.
    void ChangeSword(const std::string& newSwordName);
    // The skin shop's look: the body mesh and its material (none: the parts' own colours).
    void ChangeSkin(const Skin& skin);
    void ChangeSkin(std::shared_ptr<const engine::SkinnedMesh> mesh, std::shared_ptr<engine::Material> material);
    void UpgradeSpeed(float speed);
    void UpdateHP(int toAdd);
    void SetColor(const engine::Color& col);

    void TakeDamage(const engine::Vector3& dir, int dmg) override;
    void Die(const engine::Vector3& dir = engine::Vector3::zero) override;
    void Revive();
    static void SetGameLayerRecursive(engine::GameObject& object, int layer);

    // Read by tests and the hero's own parts.
    const std::string& SwordName() const { return _swordName; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    float RunnerSpeed() const { return _runnerSpeed; }
    const std::vector<engine::Vector3>& WayPoints() const { return _wayPoints; }
    int CurrentWayPoint() const { return _currentWayPoint; }
    engine::Vector3 StartPosition() const { return _startPos; }
    engine::LineRenderer* PathLine() const;
    PlayerRagdoll* Ragdoll() const;
    std::vector<Hostage*> Followers() const;
    std::shared_ptr<engine::Material> OriginalMaterial() const { return _originalMat; }
    const engine::Color& HeroColor() const { return _color; }

  private:
    // Drawn-path input, hostage followers and the PreGame health bar: every frame.
    void DrawInput();
    void FollowersStep();
    void PathStep();
    void JoystickStep();
    // True once the stick's run has been held up for a moment: the hero then stands instead of running
    // in place against a crate, a wall or a body.
    bool StickRunBlocked(const engine::Vector3& velocity);
    void RunnerStep();
    void PlayIdle();  // "Pistol Idle" with pistols, except in Boss levels
    void PlayRun();
    void PlayIdleByPistols();  // "Pistol Idle" with pistols, Boss levels too
    void Face(const engine::Vector3& direction);
    void SetVelocity(const engine::Vector3& velocity);
    void RecordStartPose();
    void Play(const char* state);
    void SetRunning(bool running);
    void SetMovementSpeed(float speed);
    void SetMaterial(std::shared_ptr<engine::Material> material);
    std::shared_ptr<engine::Material> CurrentMaterial() const;
    void SaveHP();
    // The dead body is held still and solid-less; the revive puts it back as it was.
    void SetBodyInWorld(bool inWorld);
    // The hero's trigger contacts: attacks while the attack collider is off, hostages, pickups.
    void Contact(engine::Collider& other);
    void CollectHostage(Hostage& hostage);
    // Ends a slow motion left by a strong attack without a minigame.
    engine::Routine RestoreTimeAfterStrongAttack();
    engine::Routine Stumble();
    engine::Routine FlashWhite();
    engine::Routine ExecutionSequence(Enemy* finished);
    engine::Routine HandleBossExecution(Boss* finished);
    // Turns `victim` toward the hero at `rate` (1 / seconds) unless it already faces it within 20 degrees.
    engine::Routine TurnToHero(engine::Ref<engine::Transform> victim, float rate);
    float GroundHeight() const;
    // The finisher template, created at the victim on the ground and facing away from the hero; null
    // (with an error) when there is none to play.
    engine::GameObject* CreateFinisher(const engine::TemplateRef& finisher, const engine::Vector3& at);
    // The pistol finisher while the hero holds its pistols, else the saved unlocks' choice for that look.
    engine::TemplateRef FinisherFor(EnemySkin victimLook) const;
    void DressExecutioner(ExecutionPlayer& executioner);

    std::vector<engine::Ref<Hostage>> _hostages;
    std::vector<engine::Vector3> _positionsHistory;
    engine::Ref<engine::SkinnedMeshRenderer> _mr;
    std::shared_ptr<engine::Material> _originalMat;
    int _currentWayPoint = 0;
    int _wayIndex = 1;
    bool _isMoving = false;
    float _speedMultiplier = 0.0f;  // the upgrades set it at their start
    std::vector<engine::Vector3> _wayPoints;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::LineRenderer> _lr;
    bool _isFalling = false;
    // Set by a jump: only a landing from one re-aims the camera. The settle on the floor right after
    // the level is created must not, or the start screen's framing would hang on frame timing.
    bool _jumped = false;
    bool _finished = false;
    float _originalSpeed = 0.0f;
    bool _attacking = false;
    // The target of the running combo; both empty otherwise.
    engine::Ref<Boss> _boss;
    engine::Ref<Enemy> _enemy;
    int _attackCounter = 0;     // upper-body slashes; its parity picks the clip and side
    bool _inDefendLevel = false;
    engine::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<LevelColors> _levelColors;  // Color levels only
    std::string _swordName = kDefaultSword;
    engine::Ref<RescueManager> _rescueManager;
    engine::Ref<PlayerRagdoll> _ragdoll;
    float _runnerSpeed = 0.0f;
    float _runnerMaxSpeed = 0.0f;
    float _runnerBoostTimer = 0.0f;
    bool _lockHorizontalMovement = false;
    bool _boostEnded = false;
    engine::Vector3 _startPos;
    engine::Quaternion _startRot = engine::Quaternion::identity;
    engine::Vector3 _previousPos;
    float _dpi = 0.0f;
    bool _alertArmed = false;
    float _movementSpeedParam = 0.0f;  // the animator's "MovementSpeed", also without an animator
    // The stick's run: the speed the hero really makes (smoothed over frames with and without a physics
    // step) and how long it has made next to none of what the stick asks, pushing into something solid.
    engine::Vector3 _stickFrom;
    float _stickSpeedMade = 0.0f;
    float _stickBlockedFor = 0.0f;
    bool _stickRunning = false;
    bool _bodyInWorld = true;
    bool _kinematicBeforeDeath = false;
};
