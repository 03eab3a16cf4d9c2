#include "game/Scripts/Entities/Player.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/Scripts/Entities/AlertCollider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/States/StateManager.h"

#include <algorithm>

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

namespace {

constexpr float kMinStickSqr = 1e-10f;
constexpr float kRayDepth = 100.0f;  // the pointer's world point is taken this far ahead of the camera
constexpr float kSamePointSqr = 1e-10f;  // 1e-5 apart or closer: no direction between them

CameraController* Camera() { return CameraController::instance.Get(); }

void ToggleMoveCamera(bool isMoving) {
    if (CameraController* camera = Camera()) camera->ToggleMoveCamera(isMoving);
}

Vector3 UnitToward(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    return d.SqrMagnitude() <= kSamePointSqr ? Vector3::zero : d.Normalized();
}

void PlayBlood() {
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
}

bool InPlay() {
    State s = StateManager::currentState;
    return s == State::PreGame || s == State::Game;
}

}  // namespace

void Player::Describe(engine::Fields<Player>& f) {
    f.Include<Hittable>();
    f.Field("whiteMat", &Player::whiteMat);
    f.Field("whiteFlashDuration", &Player::whiteFlashDuration);
    f.Field("timeScaleDuringDraw", &Player::timeScaleDuringDraw);
    f.Field("distanceForNextRay", &Player::distanceForNextRay);
    f.Field("waypointDistanceTreshold", &Player::waypointDistanceTreshold, 0.7f);
    f.Field("movementSpeed", &Player::movementSpeed, 3.5f);
    f.Field("moneyMagnetRadius", &Player::moneyMagnetRadius);
    f.Field("alertRadius", &Player::alertRadius);
    f.Field("lineRendererPrefab", &Player::lineRendererPrefab);
    f.Field("lineCheckLM", &Player::lineCheckLM);
    f.Field("delayAfterStumbling", &Player::delayAfterStumbling);
    f.Field("RootBone", &Player::RootBone);
    f.Field("ragdollPrefab", &Player::ragdollPrefab);
    f.Field("attackCollider", &Player::attackCollider);
    f.Field("runnerSpeed", &Player::runnerSpeed);
    f.Field("runnerHorizontalSpeed", &Player::runnerHorizontalSpeed);
    f.Field("levelWidth", &Player::levelWidth);
    f.Field("runnerAnimSpeed", &Player::runnerAnimSpeed);
    f.Field("runnerBoostAnimSpeed", &Player::runnerBoostAnimSpeed);
    f.Field("runnerAcceleration", &Player::runnerAcceleration);
    f.Field("runnerDeceleration", &Player::runnerDeceleration);
    f.Field("runnerTrail", &Player::runnerTrail);
    f.Field("ItemCollectFX", &Player::ItemCollectFX);
    f.Field("cashCollectFX", &Player::cashCollectFX);
    f.Field("colorChangeParticles", &Player::colorChangeParticles);
    f.Field("slashFX", &Player::slashFX);
    f.Field("CivilianGap", &Player::CivilianGap, 15);
    f.Field("CivilianSpeed", &Player::CivilianSpeed, 5.0f);
    f.Field("CivilianGapElevator", &Player::CivilianGapElevator);
    f.Field("CivilianSpeedToElevator", &Player::CivilianSpeedToElevator);
    f.Field("swordParent", &Player::swordParent);
    f.Field("pistols", &Player::pistols);
    f.Method("AttackEffect", &Player::AttackEffect);
    f.Method("AttackEnded", &Player::AttackEnded);
    f.Method("TriggerHit", &Player::TriggerHit);
    f.Method("ComboEnded", &Player::ComboEnded);
    f.Method("PlaySlashFX", &Player::PlaySlashFX);
    f.Field("pistolExecutionPrefab", &Player::pistolExecutionPrefab);
    f.Field("enableSlashFXOnExecutions", &Player::enableSlashFXOnExecutions, true);
}

// ---- set-up ----

void Player::Awake() {
    _anim = GetComponentInChildren<engine::Animator>(true);
    _rb = GetComponentInChildren<engine::Rigidbody>(true);
    _mr = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!_rb)
        engine::Log::Warning("Player on '{}': the hero has no Rigidbody; it cannot move", GetGameObject().Name());
    _rescueManager = engine::FindObjectOfType<RescueManager>();
    _originalMat = CurrentMaterial();
    if (!whiteMat) whiteMat = engine::Material::Create(engine::Shader::Lit(), engine::Color::white, "White Flash");
    RagdollForceMultiplier = 1.0f;
    _originalSpeed = movementSpeed;
    _dpi = engine::Screen::Dpi();

    auto* magnet = GetGameObject().AddComponent<engine::SphereCollider>();
    magnet->SetTrigger(true);
    magnet->SetCenter({0.0f, 1.0f, 0.0f});
    magnet->SetRadius(moneyMagnetRadius);

    engine::GameObject* line = lineRendererPrefab ? engine::Instantiate(lineRendererPrefab) : nullptr;
    if (line) _lr = line->GetComponentInChildren<engine::LineRenderer>(true);
    if (line && !_lr)
        engine::Log::Error("Player on '{}': field 'lineRendererPrefab' holds no LineRenderer", GetGameObject().Name());
    if (!_lr) _lr = engine::GameObject::Create("Path Line")->AddComponent<engine::LineRenderer>();
    _lr->SetEnabled(false);

    _isMoving = false;
    _wayIndex = 1;
    _inDefendLevel = engine::FindObjectOfType<EnemySpawner>() != nullptr;
    _runnerMaxSpeed = runnerSpeed;
}

void Player::OnEnable() {
    if (LevelType == ::LevelType::Color && _isMoving && _currentWayPoint < static_cast<int>(_wayPoints.size())) {
        Face(_wayPoints[_currentWayPoint] - GetTransform().Position());
        if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(true);
        Play("Run");
        SetRunning(true);
    }
    Vector3 p = GetTransform().Position();
    if (p.y > 0.0f && p.y < 1.0f) {
        p.y = 0.5f;
        GetTransform().SetPosition(p);
    }
    RecordStartPose();
    SetMaterial(_originalMat);
    SetVelocity(Vector3::zero);
}

void Player::Start() {
    Hittable::Start();
    bool swordsInPlay = LevelType == ::LevelType::Execute || LevelType == ::LevelType::Rampage ||
                        LevelType == ::LevelType::Rescue || LevelType == ::LevelType::Runner;
    if (!_inDefendLevel && !swordsInPlay)
        if (engine::GameObject* attack = attackCollider.Get()) attack->SetActive(false);
    if (LevelType == ::LevelType::Runner) {
        if (GameManager* game = GameManager::instance.Get())
            if (engine::GameObject* stick = game->joystick.Get()) stick->SetActive(false);
        if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    }
    if (UpgradeManager* upgrades = UpgradeManager::instance.Get()) maxHP += upgrades->PlayerHPIncrease();
    CheckMaxHP();
    hp = engine::Prefs::GetInt(PREFS_PLAYER_HP, maxHP);
    // Only a living hero's hit points are ever saved.
    if (hp <= 0) {
        engine::Log::Error("Player on '{}': saved \"{}\" is {}, not above 0; starting with full hit points",
                           GetGameObject().Name(), PREFS_PLAYER_HP, hp);
        hp = maxHP;
    }
}

// ---- every frame ----

void Player::Update() {
    if (StateManager::currentState == State::PreGame)
        if (HealthBillboardManager* bar = _healthUI.Get()) {
            bar->SetVisible();
            UpdateHealthBar();
        }
    FollowersStep();
    DrawInput();
}

void Player::DrawInput() {
    if (!UseDrawControls || !InPlay() || IsDead) return;
    // Outside Defend levels a new path cannot be drawn while one is walked.
    if (_isMoving && !_inDefendLevel) return;
    engine::LineRenderer* lr = _lr.Get();
    if (!lr) return;
    engine::Vector2 pointer = engine::Input::MousePosition();
    Vector3 pointer3{pointer.x, pointer.y, 0.0f};

    if (engine::Input::GetMouseButtonDown(0)) {
        if (_isMoving) StopMoving(false);
        lr->SetEnabled(true);
        lr->SetPositionCount(1);
        lr->SetPosition(0, GetTransform().Position() + Vector3::up * kLineLift);
        _previousPos = pointer3;
        engine::Time::timeScale = timeScaleDuringDraw;
    }

    if (engine::Input::GetMouseButton(0) && lr->Enabled() &&
        Vector3::Distance(pointer3, _previousPos) / _dpi >= distanceForNextRay) {
        if (engine::Camera* view = engine::Camera::Main()) {
            Vector3 from = view->GetTransform().Position();
            Vector3 toward = view->ScreenToWorldPoint({pointer.x, pointer.y, kRayDepth});
            engine::RaycastHit hit;
            if (engine::Physics::Get().Raycast(from, (toward - from).Normalized(), hit, kRayDepth, lineCheckLM) &&
                hit.layer == Vantora::GameLayers::kGround) {
                Vector3 point{hit.point.x, GetTransform().Position().y, hit.point.z};
                _wayPoints.push_back(point);
                lr->SetPositionCount(_wayIndex + 1);
                lr->SetPosition(_wayIndex, point + Vector3::up * kLineLift);
                _previousPos = pointer3;
                ++_wayIndex;
                if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayDrawHaptic();
            }
        }
    }

    if (engine::Input::GetMouseButtonUp(0)) {
        // Something that stopped time meanwhile (an ad, the settings) keeps it stopped.
        if (engine::Time::timeScale != 0.0f) engine::Time::timeScale = 1.0f;
        if (_wayPoints.empty()) return;
        _isMoving = true;
        Face(_wayPoints[_currentWayPoint] - GetTransform().Position());
        ToggleMoveCamera(true);
        PlayRun();
        SetRunning(true);
        SetMovementSpeed(1.0f);
    }
}

void Player::FollowersStep() {
    std::erase_if(_hostages, [](const engine::Ref<Hostage>& h) { return !h; });
    if (_hostages.empty()) return;
    _positionsHistory.insert(_positionsHistory.begin(), GetTransform().Position());
    // Only entries up to the last follower's gap are ever read.
    size_t keep = static_cast<size_t>(std::max(0, CivilianGap)) * (_hostages.size() - 1) + 1;
    if (_positionsHistory.size() > keep) _positionsHistory.resize(keep);
    if (!_isMoving) return;
    float dt = engine::Time::deltaTime;
    for (size_t i = 0; i < _hostages.size(); ++i) {
        Hostage* hostage = _hostages[i].Get();
        size_t index = std::min(i * static_cast<size_t>(std::max(0, CivilianGap)), _positionsHistory.size() - 1);
        Vector3 target = _positionsHistory[index];
        engine::Transform& t = hostage->GetTransform();
        t.SetPosition(t.Position() + (target - t.Position()) * (CivilianSpeed * dt));
        if ((target - t.Position()).SqrMagnitude() > kMinStickSqr) t.LookAt(target);
    }
}

// ---- physics step ----

void Player::FixedUpdate() {
    // A dead hero is held where it fell, as a busy one is.
    if (IsBusy || IsDead) {
        SetVelocity(Vector3::zero);
        return;
    }
    if (!(movementSpeed > 0.0f)) return;
    if (!UseDrawControls) {
        if (LevelType == ::LevelType::Runner)
            RunnerStep();
        else
            JoystickStep();
        return;
    }
    PathStep();
}

void Player::PathStep() {
    if (!_isMoving) return;
    if (_wayPoints.empty()) {
        _isMoving = false;
        PlayIdleByPistols();
        SetRunning(false);
        return;
    }
    // A 3-D test: on a slope the arrival radius counts height too.
    if (Vector3::Distance(GetTransform().Position(), _wayPoints[_currentWayPoint]) < waypointDistanceTreshold) {
        if (_currentWayPoint == static_cast<int>(_wayPoints.size()) - 1) {
            StopMoving(true);
            return;
        }
        ++_currentWayPoint;
        Face(_wayPoints[_currentWayPoint] - GetTransform().Position());
    }
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    Vector3 forward = GetTransform().Forward();
    rb->SetVelocity({forward.x * movementSpeed, rb->Velocity().y, forward.z * movementSpeed});
}

void Player::JoystickStep() {
    if (!IsOnGround) return;  // nothing is written while airborne
    float s = movementSpeed * _speedMultiplier;
    Vector3 v{Joystick::Value.x * s, 0.0f, Joystick::Value.y * s};
    engine::Rigidbody* rb = _rb.Get();
    float vy = rb ? rb->Velocity().y : 0.0f;
    if (!_finished && StateManager::currentState == State::Game && v.SqrMagnitude() >= kMinStickSqr) {
        _isMoving = true;
        SetMovementSpeed(v.Magnitude() / movementSpeed);
        Face(v);
        if (rb) rb->SetVelocity({v.x, vy, v.z});
        PlayRun();
        SetRunning(true);
        return;
    }
    _isMoving = false;
    PlayIdle();
    SetRunning(false);
    if (rb) rb->SetVelocity({v.x, vy, v.z});
}

void Player::RunnerStep() {
    // A finished runner stands on the line: the win screen comes a moment later, and running on would
    // carry it past the finish and off the runway's end.
    if (StateManager::currentState != State::Game || _runnerMaxSpeed <= 0.0f || _finished) {
        if (engine::GameObject* trail = runnerTrail.Get()) trail->SetActive(false);
        return;
    }
    float dt = engine::Time::deltaTime;
    float animSpeed = _anim ? _anim->GetFloat("MovementSpeed") : _movementSpeedParam;
    if (animSpeed <= 0.0f) {  // the first running step
        Play("Run");
        if (engine::GameObject* trail = runnerTrail.Get()) trail->SetActive(true);
        ToggleMoveCamera(true);
    }
    _isMoving = true;
    _runnerBoostTimer -= dt;
    engine::Rigidbody* rb = _rb.Get();
    if (_runnerBoostTimer <= 0.0f) {
        _boostEnded = true;
        if (rb) rb->SetKinematic(false);
        _runnerMaxSpeed = runnerSpeed;
        SetMovementSpeed(runnerAnimSpeed);
    } else {
        SetMovementSpeed(runnerBoostAnimSpeed);
    }
    // After a boost the speed falls back to runnerSpeed and then hovers around it.
    if (_runnerSpeed < _runnerMaxSpeed) {
        _boostEnded = false;
        _runnerSpeed += runnerAcceleration * dt;
    } else if (_boostEnded) {
        _runnerSpeed -= runnerDeceleration * dt;
    }

    float h = _lockHorizontalMovement ? 0.0f : engine::Input::GetAxis("Mouse X") * runnerHorizontalSpeed;
    engine::Transform& t = GetTransform();
    Vector3 forward = t.Forward();
    float vy = rb ? rb->Velocity().y : 0.0f;
    Vector3 motion = Vector3{h + forward.x * _runnerSpeed, vy + forward.y * _runnerSpeed, forward.z * _runnerSpeed} * dt;
    Vector3 p = t.Position() + motion;
    if (motion.x > 0.0f && p.x > levelWidth) p.x = levelWidth;
    if (motion.x < 0.0f && p.x < -levelWidth) p.x = -levelWidth;
    t.SetPosition(p);
}

// ---- contacts ----

void Player::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.GetGameObject();
    engine::Rigidbody* otherBody = collision.GetRigidbody();
    bool obstacle = (other && other->GetComponent<Obstacle>()) ||
                    (otherBody && otherBody->GetGameObject().GetComponent<Obstacle>());
    if (obstacle) {
        if (!DisableStumbling && !IsDead) StartRoutine(Stumble());
        return;
    }
    // Landing counts for a dead hero too, or a hero revived in the air could never walk again.
    if (!IsOnGround) {
        IsOnGround = true;
        SetVelocity(Vector3::zero);
        if (LevelType != ::LevelType::Runner && Joystick::Value == engine::Vector2::zero) ToggleMoveCamera(false);
    }
}

void Player::OnTriggerEnter(engine::Collider& other) { Contact(other); }

void Player::Contact(engine::Collider& other) {
    // A dead or finished hero touches nothing; a busy one ignores pickups too.
    if (IsBusy || IsDead || _finished) return;
    engine::GameObject& target = other.GetGameObject();
    if (!other.IsTrigger()) {
        // Where the attack collider is on, it alone starts attacks.
        engine::GameObject* attack = attackCollider.Get();
        if (!attack || !attack->ActiveSelf()) {
            Enemy* enemy = target.GetComponent<Enemy>();
            if (enemy && !enemy->IsAttacking) {
                if (LevelType == ::LevelType::Color)
                    HandleExecution(enemy);
                else if (enemy->UsesBossAnimations)
                    EnemyHit(enemy);
                else
                    Execute(enemy);
            } else if (Boss* boss = target.GetComponent<Boss>(); boss && !boss->IsMoving && !boss->IsAttacking) {
                BossHit(boss);
            }
        }
        if (Hostage* hostage = target.GetComponent<Hostage>(); hostage && !hostage->IsCollected())
            CollectHostage(*hostage);
    }
    if (CollectibleItem* item = target.GetComponent<CollectibleItem>()) item->TweenToPlayer(this);
}

// The hostage reports its own rescue, so it joins the followers without a second count.
void Player::CollectHostage(Hostage& hostage) {
    hostage.Collect();
    if (std::none_of(_hostages.begin(), _hostages.end(), [&](const auto& h) { return h == &hostage; })) {
        _hostages.emplace_back(&hostage);
        if (engine::ParticleSystem* fx = ItemCollectFX.Get()) fx->Play();
    }
}

engine::Routine Player::Stumble() {
    IsBusy = true;
    _isFalling = true;
    _attacking = false;
    StopMoving(false);
    if (CameraController* camera = Camera()) camera->PlayerStumbling = true;
    Play("Stumble Backwards");
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    co_await engine::Seconds(delayAfterStumbling);
    GetTransform().SetPositionAndRotation(_startPos, _startRot);
    IsBusy = false;
    _isFalling = false;
    PlayIdleByPistols();
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(false);
    _isMoving = false;
    ToggleMoveCamera(false);
}

// ---- the fight ----

void Player::Execute(Enemy* enemy) {
    if (!enemy) return;
    // A combo's last hit decides on its enemy even though the hero stands.
    if (!_isMoving && !_enemy) return;
    if (enemy->PairedObject || enemy->SliceOnKill) {
        StartRoutine(HandleStrongAttack(enemy));
        return;
    }
    bool finisher = false;
    switch (LevelType) {
        case ::LevelType::Boss:
            finisher = true;
            break;
        case ::LevelType::Execute:
        case ::LevelType::Rescue:
        case ::LevelType::Runner:
            finisher = !enemy->GetComponent<ChasingEnemy>();
            break;
        case ::LevelType::Rampage:
        case ::LevelType::Defend: {
            GameManager* game = GameManager::instance.Get();
            finisher = game && game->IsLastEnemy();
            break;
        }
        default:
            break;
    }
    if (finisher)
        HandleExecution(enemy);
    else
        Attack(enemy);
}

void Player::EnemyHit(Enemy* enemy) {
    if (!enemy || !_isMoving) return;
    AdvancedEnemy* advanced = enemy->GetComponent<AdvancedEnemy>();
    if (!advanced || advanced->IsBusy) return;
    IsBusy = true;
    StopMoving(false);
    _enemy = enemy;
    advanced->SetAttacked(true);
    if (engine::Animator* anim = _anim.Get()) anim->Play("Combo", 0, 0.0f);
    if (CameraController* camera = Camera()) camera->StartExecutionCamera(&GetTransform(), &enemy->GetTransform());
}

void Player::BossHit(Boss* boss) {
    if (!boss || !_isMoving) return;
    IsBusy = true;
    StopMoving(false);
    _boss = boss;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Combo", 0, 0.0f);
    if (CameraController* camera = Camera()) camera->StartExecutionCamera(&GetTransform(), &boss->GetTransform());
    boss->HideMarker();
    boss->BeingAttacked = true;
}

void Player::TriggerHit() {
    // Held weakly: a combo target killed meanwhile is simply skipped.
    if (_boss) {
        if (Boss* boss = _boss.Get()) boss->Attacked();
        return;
    }
    if (Enemy* enemy = _enemy.Get()) enemy->Attacked();
}

void Player::ComboEnded() {
    IsBusy = false;
    if (Boss* boss = _boss.Get()) boss->BeingAttacked = false;
    if (Enemy* enemy = _enemy.Get())
        if (AdvancedEnemy* advanced = enemy->GetComponent<AdvancedEnemy>()) advanced->SetAttacked(false);
    StartRoutine(SetCameraMode());
    _boss = nullptr;
    _enemy = nullptr;
    if (CameraController* camera = Camera()) camera->ExecutingBoss = false;
}

engine::Routine Player::SetCameraMode() {
    ToggleMoveCamera(false);
    co_await engine::NextFrame();
    if (_isMoving) ToggleMoveCamera(true);
}

void Player::Attack(Enemy* enemy) {
    if (!enemy) return;
    if (LevelType == ::LevelType::Combo)
        StartRoutine(HandleAttack1(enemy));
    else
        StartRoutine(HandleAttack2(enemy));
}

engine::Routine Player::HandleAttack1(engine::Ref<Enemy> target) {
    movementSpeed = 0.0f;  // the physics step then writes nothing to the body
    if (engine::Animator* anim = _anim.Get()) anim->Play("Attack", 0, 0.0f);
    // A stumble replaces the clip before its events: it ends the attack too, or the hero would stay frozen.
    co_await engine::Until([this] { return _attacking || _isFalling; });
    if (!_isFalling) {
        if (Enemy* enemy = target.Get()) {
            Vector3 dir = UnitToward(GetTransform().Position(), enemy->GetTransform().Position());
            dir.y = 0.0f;
            enemy->Ragdoll(dir, 1.0f);
            PlayBlood();
        }
        co_await engine::Until([this] { return !_attacking || _isFalling; });
    }
    movementSpeed = _originalSpeed;
}

engine::Routine Player::HandleAttack2(engine::Ref<Enemy> target) {
    _attacking = false;
    IsExecuting = true;
    int slash = ++_attackCounter;
    bool even = slash % 2 == 0;
    if (engine::Animator* anim = _anim.Get()) {
        anim->SetLayerWeight(1, 1.0f);
        anim->Play(even ? "Attack 1" : "Attack 2", 1, 0.0f);
    }
    co_await engine::Until([this] { return _attacking; });
    IsExecuting = false;
    Vector3 right = GetTransform().Right();
    Vector3 side = even ? right : -right;
    Vector3 dir = (GetTransform().Forward() + side) * 0.5f;
    dir.y = 0.0f;
    if (Enemy* enemy = target.Get()) {
        enemy->Ragdoll(dir, 1.0f);
        PlayBlood();
    }
    co_await engine::Until([this] { return !_attacking; });
    // A later slash owns the upper body now.
    if (_attackCounter == slash)
        if (engine::Animator* anim = _anim.Get()) anim->SetLayerWeight(1, 0.0f);
}

engine::Routine Player::HandleStrongAttack(engine::Ref<Enemy> target) {
    Enemy* enemy = target.Get();
    if (!enemy) co_return;
    IsBusy = true;
    StopMoving(false);
    if (engine::Animator* anim = _anim.Get()) anim->Play(enemy->SliceOnKill ? "Slice Attack" : "Strong Attack", 0, 0.0f);
    if (engine::Transform* paired = enemy->PairedObject.Get()) {
        // One unit beyond the enemy, on the side away from the paired object, facing it.
        Vector3 at = enemy->GetTransform().Position();
        Vector3 d = UnitToward(paired->Position(), at);
        GetTransform().SetPosition(at + Vector3{d.x, 0.0f, d.z});
        Vector3 look = paired->Position() - GetTransform().Position();
        look.y = 0.0f;
        Face(look);
    }
    bool minigame = enemy->TriggerMinigame;
    if (minigame) {
        enemy->MinigameStarted();
        if (CameraController* camera = Camera()) {
            camera->MinigameTarget = &enemy->GetTransform();
            camera->StartMinigameCamera();
        }
        if (GameManager* game = GameManager::instance.Get()) game->StartMinigame();
    }
    co_await engine::Until([this] { return _attacking || _isFalling; });
    if (_isFalling) co_return;  // the stumble clears IsBusy
    if (Enemy* victim = target.Get()) victim->Ragdoll(Vector3::zero, RagdollForceMultiplier);
    RagdollForceMultiplier = 1.0f;
    PlayBlood();
    if (CameraController* camera = Camera()) camera->ApplyTimeScale();
    // Only the minigame framing ends the slow motion by itself.
    if (!minigame) StartRoutine(RestoreTimeAfterStrongAttack());
    co_await engine::Until([this] { return !_attacking; });
    IsBusy = false;
}

engine::Routine Player::RestoreTimeAfterStrongAttack() {
    CameraController* camera = Camera();
    co_await engine::RealSeconds(camera ? camera->delayAfterMinigame : 0.0f);
    if (CameraController* now = Camera(); now && !now->MinigameInProgress) now->RestoreTimeScale();
}

Enemy* Player::ComboEnemy() const { return _enemy.Get(); }

Boss* Player::ComboBoss() const { return _boss.Get(); }

void Player::PlaySlashFX() {
    if (engine::ParticleSystem* fx = slashFX.Get()) fx->Play();
}

// ---- operations ----

void Player::StopMoving(bool changeCamera) {
    _isMoving = false;
    _wayPoints.clear();
    _currentWayPoint = 0;
    _wayIndex = 1;
    if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(false);
    SetVelocity(Vector3::zero);
    PlayIdleByPistols();
    SetRunning(false);
    if (!changeCamera) return;
    RecordStartPose();
    ToggleMoveCamera(false);
}

void Player::Jump(const Vector3& force) {
    Play("Jump");
    _isMoving = false;
    IsOnGround = false;
    Face({force.x, 0.0f, force.z});
    // The drawn path is kept.
    if (engine::Rigidbody* rb = _rb.Get()) rb->AddForce(force, engine::ForceMode::Impulse);
}

void Player::SpeedBoost(float speedBoost, float duration) {
    _runnerBoostTimer = duration;
    _runnerMaxSpeed = runnerSpeed + speedBoost;
}

void Player::FinalPlatformReached(const Vector3& dir) {
    Face(dir);
    _lockHorizontalMovement = true;
}

void Player::EndLevel(const Vector3&) {
    // A dead hero cannot finish: a revive must find it still able to move and die.
    if (IsDead) return;
    _finished = true;
    StopMoving(true);
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    if (LevelType == ::LevelType::Boss) hp = maxHP;
    SaveHP();
    if (GameManager* game = GameManager::instance.Get()) game->LevelComplete();
}

void Player::RotateTowardsFinishLine() {
    if (FinishLine* finish = engine::FindObjectOfType<FinishLine>()) {
        Vector3 to = finish->GetTransform().Position() - GetTransform().Position();
        to.y = 0.0f;
        Face(to);
    }
    Play("Run");
    ToggleMoveCamera(true);
}

void Player::ToggleLock(bool locked) {
    engine::Rigidbody* rb = _rb.Get();
    // Keyed on the body's kinematic flag: a lock while already kinematic (a Runner start) does nothing.
    if (!rb || locked == rb->IsKinematic()) return;
    rb->SetKinematic(locked);
    IsBusy = locked;
    StopMoving(!locked);
}

void Player::ToggleShootout(bool enabled) {
    IsBusy = enabled;
    PlayIdle();
    SetRunning(false);
}

void Player::EnableAlertTrigger() {
    _alertArmed = true;
    if (AlertCollider* alert = GetComponentInChildren<AlertCollider>(true)) alert->Init(alertRadius);
}

void Player::TriggerCashFX() {
    if (engine::ParticleSystem* fx = cashCollectFX.Get()) fx->Play();
}

void Player::AddPerson(Hostage* person) {
    if (!person) return;
    if (std::none_of(_hostages.begin(), _hostages.end(), [&](const auto& h) { return h == person; })) {
        _hostages.emplace_back(person);
        if (engine::ParticleSystem* fx = ItemCollectFX.Get()) fx->Play();
    }
    if (LevelType == ::LevelType::Rescue)
        if (RescueManager* rescue = _rescueManager.Get()) rescue->HostageRescued();
}

engine::LineRenderer* Player::PathLine() const { return _lr.Get(); }

PlayerRagdoll* Player::Ragdoll() const { return _ragdoll.Get(); }

std::vector<Hostage*> Player::Followers() const {
    std::vector<Hostage*> out;
    for (const auto& h : _hostages)
        if (Hostage* hostage = h.Get()) out.push_back(hostage);
    return out;
}

// ---- equipment ----

void Player::ChangeToPistols() {
    if (IsUsingPistols) return;
    IsUsingPistols = true;
    if (LevelType == ::LevelType::Boss) return;  // the sword stays in Boss levels
    if (engine::GameObject* swords = swordParent.Get()) swords->SetActive(false);
    for (auto& pistol : pistols)
        if (engine::GameObject* p = pistol.Get()) p->SetActive(true);
    Play(_isMoving ? "Pistol Run" : "Pistol Idle");
}

void Player::ChangeToSword() {
    if (!IsUsingPistols) return;
    IsUsingPistols = false;
    if (engine::GameObject* swords = swordParent.Get()) swords->SetActive(true);
    for (auto& pistol : pistols)
        if (engine::GameObject* p = pistol.Get()) p->SetActive(false);
    if (!_isMoving)
        Play("Idle");
    else if (LevelType == ::LevelType::Rampage || LevelType == ::LevelType::Defend || LevelType == ::LevelType::Rescue)
        Play("Combo Run");
    else
        Play("Run");
}

void Player::ChangeSword(const std::string& newSwordName) {
    if (newSwordName == _swordName) return;
    engine::GameObject* swords = swordParent.Get();
    engine::Transform* wanted = swords ? swords->GetTransform().Find(newSwordName) : nullptr;
    if (!wanted) {
        engine::Log::Error("Player on '{}': field 'swordParent' has no sword named \"{}\"; keeping \"{}\"",
                           GetGameObject().Name(), newSwordName, _swordName);
        return;
    }
    if (engine::Transform* shown = swords->GetTransform().Find(_swordName)) shown->GetGameObject().SetActive(false);
    wanted->GetGameObject().SetActive(true);
    _swordName = newSwordName;
}

void Player::ChangeSkin(std::shared_ptr<const engine::SkinnedMesh> mesh, std::shared_ptr<engine::Material> material) {
    engine::SkinnedMeshRenderer* mr = _mr.Get();
    if (!mr) return;
    if (mesh) mr->SetSharedMesh(std::move(mesh));
    mr->SetSharedMaterial(material ? std::move(material) : engine::SkinnedMeshRenderer::DefaultMaterial());
    _originalMat = mr->SharedMaterial();
}

void Player::UpgradeSpeed(float speed) {
    _speedMultiplier = speed;
    if (engine::Animator* anim = _anim.Get()) anim->speed = speed;
}

void Player::UpdateHP(int toAdd) {
    maxHP += toAdd;
    hp += toAdd;
    SaveHP();
}

void Player::SetColor(const engine::Color& col) {
    if (engine::ParticleSystem* fx = colorChangeParticles.Get(); fx && !fx->IsPlaying()) fx->Play();
    _color = {col.r, col.g, col.b, 1.0f};
    if (engine::SkinnedMeshRenderer* mr = _mr.Get())
        if (std::shared_ptr<engine::Material> m = mr->GetMaterial()) m->SetColor(_color);
}

// ---- finishers ----

namespace {

constexpr float kFacingTolerance = 20.0f;  // degrees within which a victim is not turned
constexpr float kGroundProbeLift = 1.0f;
constexpr float kGroundProbeDepth = 100.0f;

bool SameColor(const engine::Color& a, const engine::Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void SetAnimatorSpeed(engine::Component* on, float speed) {
    if (!on) return;
    if (engine::Animator* anim = on->GetComponent<engine::Animator>()) anim->speed = speed;
}

}  // namespace

void Player::HandleExecution(Enemy* enemy) {
    if (enemy) StartRoutine(ExecutionSequence(enemy));
}

void Player::ExecuteBoss(Boss* boss) {
    if (boss) StartRoutine(HandleBossExecution(boss));
}

engine::Routine Player::ExecutionSequence(Enemy* finished) {
    engine::Ref<Enemy> target = finished;  // the victim may go before any wait ends
    if (IsExecuting) co_return;
    IsExecuting = true;
    if (CameraController* camera = Camera()) camera->ExecutingBoss = false;
    co_await engine::NextFrame();

    if (LevelType == ::LevelType::Color) {
        Enemy* enemy = target.Get();
        bool wrongColor = enemy && (!SameColor(_color, enemy->Color()) || SameColor(_color, engine::Color::white));
        if (wrongColor) {
            // The answer is the gun guard's shot; the guards' shooting is not there yet, so only the frame
            // the shot takes passes.
            co_await engine::NextFrame();
        }
        if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(false);
    } else {
        _attacking = false;
        StopMoving(false);
    }

    // A victim removed by something else before its double exists leaves nothing to stage.
    Enemy* enemy = target.Get();
    if (!enemy) {
        IsExecuting = false;
        co_return;
    }
    enemy->SetEnabled(false);
    co_await TurnToHero(&enemy->GetTransform(), enemy->ExecutionRotationSpeed);
    enemy = target.Get();
    if (!enemy) {
        IsExecuting = false;
        co_return;
    }

    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kUICamera);
    engine::GameObject* staged = CreateFinisher(FinisherFor(enemy->Skin), enemy->GetTransform().Position());
    ExecutionPlayer* executioner = staged ? staged->GetComponentInChildren<ExecutionPlayer>(true) : nullptr;
    ExecutionEnemy* victim = staged ? staged->GetComponentInChildren<ExecutionEnemy>(true) : nullptr;
    if (!executioner || !victim) {
        // Nothing to play: the enemy falls as any other would and the hero plays on.
        if (staged) {
            engine::Log::Error("Player on '{}': finisher '{}' lacks an ExecutionPlayer or ExecutionEnemy",
                               GetGameObject().Name(), staged->Name());
            engine::Destroy(staged);
        }
        SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kPlayer);
        IsExecuting = false;
        enemy->Ragdoll(enemy->GetTransform().Position() - GetTransform().Position(), 1.0f);
        co_return;
    }

    executioner->StartExecution(this, enemy, enableSlashFXOnExecutions);
    DressExecutioner(*executioner);
    victim->ChangeMaterial(enemy->Mat());
    victim->SetWeapon(enemy->Weapon);
    SetAnimatorSpeed(victim, _speedMultiplier);
    if (LevelType == ::LevelType::Color && !SameColor(_color, engine::Color{0.0f, 0.0f, 0.0f, 0.0f}))
        executioner->ChangeColor(_color);

    engine::Ref<ExecutionPlayer> executionerRef = executioner;
    engine::Ref<ExecutionEnemy> victimRef = victim;
    co_await engine::NextFrame();
    if (CameraController* camera = Camera())
        if (executionerRef && victimRef)
            camera->StartExecutionCamera(executionerRef->FramingPoint(), &victimRef->GetTransform());
    if (Enemy* e = target.Get()) e->GetGameObject().SetActive(false);
}

engine::Routine Player::HandleBossExecution(Boss* finished) {
    engine::Ref<Boss> target = finished;
    if (IsExecuting) co_return;
    IsExecuting = true;
    if (CameraController* camera = Camera()) camera->ExecutingBoss = false;
    co_await engine::NextFrame();

    IsBusy = false;
    StopMoving(false);
    Boss* boss = target.Get();
    if (!boss) {
        IsExecuting = false;
        co_return;
    }
    co_await TurnToHero(&boss->GetTransform(), boss->ExecutionRotationSpeed);
    boss = target.Get();
    if (!boss) {
        IsExecuting = false;
        co_return;
    }

    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kUICamera);
    engine::GameObject* staged = CreateFinisher(FinisherFor(EnemySkin::BUSINESSMAN), boss->GetTransform().Position());
    ExecutionPrefab* root = staged ? staged->GetComponent<ExecutionPrefab>() : nullptr;
    ExecutionPlayer* executioner = staged ? staged->GetComponentInChildren<ExecutionPlayer>(true) : nullptr;
    engine::Transform* model = root ? root->ReplaceModel(static_cast<int>(boss->Type)) : nullptr;
    if (!executioner || !model) {
        if (staged) {
            engine::Log::Error("Player on '{}': finisher '{}' lacks an ExecutionPrefab, ExecutionPlayer or victim",
                               GetGameObject().Name(), staged->Name());
            engine::Destroy(staged);
        }
        // The boss still dies and counts, without its staged end.
        SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kPlayer);
        IsExecuting = false;
        if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(true);
        engine::Destroy(&boss->GetGameObject());
        co_return;
    }

    executioner->StartExecution(this, nullptr, enableSlashFXOnExecutions);
    DressExecutioner(*executioner);
    engine::Ref<engine::Transform> modelRef = model;
    SetAnimatorSpeed(model, _speedMultiplier);
    if (ExecutionEnemy* bossDouble = model->GetComponent<ExecutionEnemy>()) bossDouble->playBloodSFX = !IsUsingPistols;

    engine::Ref<ExecutionPlayer> executionerRef = executioner;
    co_await engine::NextFrame();
    if (CameraController* camera = Camera())
        if (executionerRef && modelRef) camera->StartExecutionCamera(executionerRef->FramingPoint(), modelRef.Get());
    if (Boss* b = target.Get()) engine::Destroy(&b->GetGameObject());
}

engine::Routine Player::TurnToHero(engine::Ref<engine::Transform> victim, float rate) {
    if (!victim) co_return;
    Vector3 start = victim->Forward();
    Vector3 toHero = GetTransform().Position() - victim->Position();
    toHero.y = 0.0f;
    // Also true for a hero standing on the victim: a zero direction has no angle and is not turned to.
    if (!(Vector3::Angle(start, toHero) > kFacingTolerance)) co_return;
    if (!(rate > 0.0f)) {
        engine::Log::Error("Player on '{}': the victim '{}' turns at {} per second, not above 0; it faces the hero at once",
                           GetGameObject().Name(), victim->GetGameObject().Name(), rate);
        victim->SetForward(toHero);
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime * rate;
        engine::Transform* v = victim.Get();
        if (!v) co_return;
        v->SetForward(Vector3::Slerp(start, toHero, t));
        co_await engine::NextFrame();
    }
}

float Player::GroundHeight() const {
    engine::RaycastHit hit;
    Vector3 from = GetTransform().Position() + Vector3::up * kGroundProbeLift;
    if (engine::Physics* physics = engine::Physics::TryGet())
        if (physics->Raycast(from, Vector3::down, hit, kGroundProbeDepth, lineCheckLM)) return hit.point.y;
    return 0.0f;
}

engine::TemplateRef Player::FinisherFor(EnemySkin victimLook) const {
    if (IsUsingPistols) return pistolExecutionPrefab;
    if (ExecutionUnlockManager* unlocks = ExecutionUnlockManager::instance.Get())
        return unlocks->GetExecutionPrefab(victimLook);
    return {};
}

engine::GameObject* Player::CreateFinisher(const engine::TemplateRef& finisher, const Vector3& at) {
    if (!finisher) {
        engine::Log::Error("Player on '{}': no finisher template to play ({})", GetGameObject().Name(),
                           IsUsingPistols ? "field 'pistolExecutionPrefab' is empty"
                                          : "the execution unlocks gave none");
        return nullptr;
    }
    // From the hero's side toward the victim; a hero standing on the victim keeps its own heading.
    Vector3 away = at - GetTransform().Position();
    away.y = 0.0f;
    if (away.SqrMagnitude() <= kMinStickSqr) away = {GetTransform().Forward().x, 0.0f, GetTransform().Forward().z};
    engine::Quaternion facing =
        away.SqrMagnitude() > kMinStickSqr ? engine::Quaternion::LookRotation(away) : engine::Quaternion::identity;
    return engine::Instantiate(finisher, {at.x, GroundHeight(), at.z}, facing);
}

void Player::DressExecutioner(ExecutionPlayer& executioner) {
    engine::SkinnedMeshRenderer* mr = _mr.Get();
    executioner.ChangeSkin(mr ? mr->SharedMesh() : nullptr, _originalMat);
    executioner.ChangeSword(_swordName);
    SetAnimatorSpeed(&executioner, _speedMultiplier);
}

// ---- hit points, death and revive ----

void Player::TakeDamage(const Vector3& dir, int dmg) {
    Hittable::TakeDamage(dir, dmg);
    if (!IsDead) StartRoutine(FlashWhite());
}

engine::Routine Player::FlashWhite() {
    SetMaterial(whiteMat);
    co_await engine::Seconds(whiteFlashDuration);
    // The material of creation or of the last skin change (in Color levels this drops the colour).
    SetMaterial(_originalMat);
}

void Player::Die(const Vector3& dir) {
    // The health bar stays: the hero comes back with it.
    if (_finished || IsDead) return;
    IsDead = true;
    if (CameraController* camera = Camera()) camera->Freeze = true;
    if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(false);

    engine::GameObject* copy =
        ragdollPrefab ? engine::Instantiate(ragdollPrefab, GetTransform().Position(), GetTransform().Rotation())
                      : nullptr;
    _ragdoll = copy ? copy->GetComponent<PlayerRagdoll>() : nullptr;
    if (copy && !_ragdoll)
        engine::Log::Error("Player on '{}': field 'ragdollPrefab' carries no PlayerRagdoll", GetGameObject().Name());
    if (PlayerRagdoll* ragdoll = _ragdoll.Get()) {
        engine::SkinnedMeshRenderer* mr = _mr.Get();
        ragdoll->Init(dir, mr ? mr->SharedMesh() : nullptr, CurrentMaterial());
        ragdoll->ChangeSword(_swordName);
    }

    if (GameManager* game = GameManager::instance.Get()) game->LevelFailed(false);
    // Out of the gameplay view: the ragdoll stands in for it.
    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kUICamera);
    // Out of the ragdoll's way too: it is made where the body stands, and would be pushed off it.
    SetBodyInWorld(false);
}

void Player::Revive() {
    IsDead = false;
    hp = maxHP;  // not saved: a restart goes back to the saved hit points
    if (PlayerRagdoll* ragdoll = _ragdoll.Get()) engine::Destroy(&ragdoll->GetGameObject());
    _ragdoll = nullptr;
    if (CameraController* camera = Camera()) camera->Freeze = false;
    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kPlayer);
    SetBodyInWorld(true);
}

void Player::SetBodyInWorld(bool inWorld) {
    if (inWorld == _bodyInWorld) return;
    _bodyInWorld = inWorld;
    for (engine::Collider* c : GetComponents<engine::Collider>())
        if (!c->IsTrigger()) c->SetEnabled(inWorld);
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    if (!inWorld) {
        _kinematicBeforeDeath = rb->IsKinematic();
        rb->SetKinematic(true);
    } else {
        rb->SetKinematic(_kinematicBeforeDeath);
    }
}

void Player::SetGameLayerRecursive(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetGameLayerRecursive(child->GetGameObject(), layer);
}

// ---- helpers ----

void Player::SaveHP() { engine::Prefs::SetInt(PREFS_PLAYER_HP, hp); }

void Player::PlayIdle() {
    Play(IsUsingPistols && LevelType != ::LevelType::Boss ? "Pistol Idle" : "Idle");
}

void Player::PlayRun() {
    Play(IsUsingPistols && LevelType != ::LevelType::Boss ? "Pistol Run" : "Run");
}

void Player::PlayIdleByPistols() { Play(IsUsingPistols ? "Pistol Idle" : "Idle"); }

void Player::Play(const char* state) {
    if (engine::Animator* anim = _anim.Get()) anim->Play(state);
}

void Player::SetRunning(bool running) {
    if (engine::Animator* anim = _anim.Get()) anim->SetBool("Running", running);
}

void Player::SetMovementSpeed(float speed) {
    _movementSpeedParam = speed;
    if (engine::Animator* anim = _anim.Get()) anim->SetFloat("MovementSpeed", speed);
}

void Player::Face(const Vector3& direction) {
    if (direction.SqrMagnitude() <= kMinStickSqr) return;
    GetTransform().SetRotation(engine::Quaternion::LookRotation(direction));
}

void Player::SetVelocity(const Vector3& velocity) {
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(velocity);
}

void Player::RecordStartPose() {
    _startPos = GetTransform().Position();
    _startRot = GetTransform().Rotation();
}

void Player::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (engine::SkinnedMeshRenderer* mr = _mr.Get())
        mr->SetSharedMaterial(material ? std::move(material) : engine::SkinnedMeshRenderer::DefaultMaterial());
}

std::shared_ptr<engine::Material> Player::CurrentMaterial() const {
    engine::SkinnedMeshRenderer* mr = _mr.Get();
    return mr ? mr->SharedMaterial() : nullptr;
}
