#include "game/Scripts/Entities/ChasingEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

using engine::Vector3;

namespace {

constexpr float kTurnRate = 20.0f;  // rotationSpeed is a fraction a frame at 60 per second, as tuned

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

void ChasingEnemy::Describe(engine::Fields<ChasingEnemy>& f) {
    f.Include<Enemy>();
    f.Field("chaseSpeed", &ChasingEnemy::chaseSpeed, 2.0f);
    f.Field("rotationSpeed", &ChasingEnemy::rotationSpeed, 0.25f);
    f.Field("alertRadius", &ChasingEnemy::alertRadius, 4.0f);
    f.Field("enemyLM", &ChasingEnemy::enemyLM);
    f.Method("AttackEffect", &ChasingEnemy::AttackEffect);
}

void ChasingEnemy::Awake() {
    _anim = GetComponent<engine::Animator>();
    _navMesh = GetComponent<engine::NavMeshAgent>();
}

engine::NavMeshAgent* ChasingEnemy::Agent() {
    // An agent added after the chaser was made (by code, before its start) counts too.
    if (!_navMesh) _navMesh = GetComponent<engine::NavMeshAgent>();
    return _navMesh.Get();
}

// A target handed out before this start (a spawned chaser gets its civilian as it is made) stays: whichever
// of the spawner's hand-out and this start runs first, the civilian wins.
void ChasingEnemy::Start() {
    Enemy::Start();
    Weapon = EnemyWeapon::SINGLE_SWORD;
    if (!_isTargetingCivilian)
        if (Player* hero = _player.Get()) _target = &hero->GetTransform();
    Play(Walking && chaseSpeed > 0.0f ? "Chase Walk" : "Chase Idle");
    if (Agent())
        StartRoutine(WaitForGameStart());
    else
        FaceTarget();
}

engine::Routine ChasingEnemy::WaitForGameStart() {
    co_await engine::Until([] { return Vantora::StateManager::currentState == Vantora::State::Game; });
    Play("Chase Walk");
    engine::NavMeshAgent* agent = _navMesh.Get();
    if (agent && _target) agent->SetDestination(_target->Position());
}

void ChasingEnemy::ChangeTarget(engine::Transform* newTarget, bool startingEnemy) {
    if (!startingEnemy) {
        Walking = true;
        Play("Chase Walk");
    }
    _target = newTarget;
    if (engine::NavMeshAgent* agent = Agent(); agent && newTarget) agent->SetDestination(newTarget->Position());
    _isTargetingCivilian = true;
}

namespace {
bool FixedCamera(const GameManager* game) { return game && game->CurrentLevelType() == ::LevelType::Defend; }
}  // namespace

void ChasingEnemy::Update() {
    if (!Walking || !_alerted) return;
    GameManager* game = GameManager::instance.Get();
    if (game && game->Finished) {
        Walking = false;
        Play("Chase Idle");
        if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetIsStopped(true);
        return;
    }
    CameraController* camera = CameraController::instance.Get();
    bool followingHero = camera && camera->InMoveMode;
    if (engine::Time::timeScale != 1.0f) {
        if (_isTargetingCivilian || !followingHero) Freeze(true);
    } else if (_frozen && (followingHero || _isTargetingCivilian || FixedCamera(game))) {
        // Nothing else resumes a frozen chaser: the first frame of full speed does, once the camera follows
        // the running hero again (a civilian's hunter froze for the slow motion alone). A Defend arena's
        // camera never follows the hero, so there full speed alone resumes a chaser that hunts the hero.
        Freeze(false);
    }
    engine::Animator* anim = _anim.Get();
    bool animating = anim ? anim->speed > 0.0f : !_frozen;
    if (_navMesh || !animating) return;
    engine::Transform* target = _target.Get();
    if (!target) return;
    // A chaser set not to move (a runner level's lane guard) stands its ground instead of walking in place.
    Play(chaseSpeed > 0.0f ? "Chase Walk" : "Chase Idle");
    float dt = engine::Time::deltaTime;
    Vector3 toward = target->Position() - GetTransform().Position();
    Vector3 forward = Vector3::Slerp(GetTransform().Forward(), toward, dt * rotationSpeed * kTurnRate);
    forward = Flat(forward);
    if (forward.SqrMagnitude() > 1e-10f) GetTransform().SetForward(forward);
    GetTransform().SetPosition(GetTransform().Position() + GetTransform().Forward() * (chaseSpeed * dt));
}

void ChasingEnemy::Freeze(bool frozen) {
    _frozen = frozen;
    if (engine::Animator* anim = _anim.Get()) anim->speed = frozen ? 0.0f : 1.0f;
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetIsStopped(frozen);
}

void ChasingEnemy::FaceTarget() {
    engine::Transform* target = _target.Get();
    if (!target) return;
    Vector3 toward = Flat(target->Position() - GetTransform().Position());
    if (toward.SqrMagnitude() > 1e-10f) GetTransform().SetForward(toward);
}

void ChasingEnemy::OnCollisionEnter(const engine::Collision& collision) { Touched(collision.GetGameObject()); }

void ChasingEnemy::OnTriggerEnter(engine::Collider& other) { Touched(&other.GetGameObject()); }

void ChasingEnemy::Touched(engine::GameObject* other) {
    Civilian* civilian = other ? other->GetComponent<Civilian>() : nullptr;
    if (!civilian || civilian->IsDead || _striking || _isDead) return;
    StartRoutine(Strike(civilian));
}

engine::Routine ChasingEnemy::Strike(engine::Ref<Civilian> civilian) {
    _striking = true;
    Walking = false;
    _attacking = false;
    Play("Chase Attack");
    // The loss stands even if the clip never lands its blow.
    if (GameManager* game = GameManager::instance.Get()) game->LevelFailed(false);
    co_await engine::Until([this] { return _attacking; });
    if (Civilian* c = civilian.Get()) {
        Vector3 dir = Flat(c->GetTransform().Position() - GetTransform().Position());
        c->TakeDamage(dir.SqrMagnitude() > 1e-10f ? dir.Normalized() : Vector3::zero, 1);
    }
}

void ChasingEnemy::Ragdoll(const Vector3& dir, float multiplier) {
    if (_isDead) return;
    Vector3 at = GetTransform().Position();
    for (engine::Collider* c :
         engine::Physics::Get().OverlapSphere(at, alertRadius, enemyLM, engine::QueryTriggerInteraction::Ignore))
        if (Enemy* other = c->GetGameObject().GetComponent<Enemy>(); other && other != this) other->Alert();
    Enemy::Ragdoll(dir, multiplier);
}

void ChasingEnemy::Play(const char* state) {
    // Asking for the state already playing changes nothing.
    if (engine::Animator* anim = _anim.Get()) anim->Play(state);
}
