/*
 * Carries an enemy from waking up to its one death. Start caches the hero, the body renderer and
 * the alert state, and the later methods work from those. Ragdoll is where it all comes together:
 * it drops the money, works out direction, strength and facing, picks a template by level type,
 * hands the blow to the copy's EnemyRagdoll, reports the kill and destroys the enemy. The dead
 * flag set there lets a single blow through, and references that turn out empty are skipped or
 * logged instead of stopping the death.
 */
#include "game/Scripts/Entities/Enemy.h"

#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/StationaryEnemy.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/DroppedItem.h"
#include "game/Scripts/Objects/ElectricWall.h"

#include <algorithm>

using engine::Vector3;

namespace {

constexpr float kSamePointSqr = 1e-10f;  // 0.00001 apart or closer counts as one point
constexpr float kPairedThrowFloor = 0.5f;

// Points that coincide give the zero vector, since so short a difference has no usable direction.
// A ragdoll launched with it gets only its small upward lift.
Vector3 UnitToward(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    return d.SqrMagnitude() <= kSamePointSqr ? Vector3::zero : d.Normalized();
}

}  // namespace

// Where a third argument is given it equals the member's initialiser in the header, so change the
// two together.
void Enemy::Describe(engine::Fields<Enemy>& f) {
    f.Field("Skin", &Enemy::Skin, EnemySkin::BUSINESSMAN);
    f.Field("ragdoll1Prefab", &Enemy::ragdoll1Prefab);
    f.Field("ragdoll2Prefab", &Enemy::ragdoll2Prefab);
    f.Field("PairedObject", &Enemy::PairedObject);
    f.Field("UsesBossAnimations", &Enemy::UsesBossAnimations, false);
    f.Field("TriggerMinigame", &Enemy::TriggerMinigame, false);
    f.Field("MinigameFX", &Enemy::MinigameFX);
    f.Field("SliceOnKill", &Enemy::SliceOnKill, false);
    f.Field("ExecutionRotationSpeed", &Enemy::ExecutionRotationSpeed, 20.0f);
    f.Field("moneyPrefab", &Enemy::moneyPrefab);
    f.Field("minMoneyOnDeath", &Enemy::minMoneyOnDeath, 0);
    f.Field("maxMoneyOnDeath", &Enemy::maxMoneyOnDeath, 0);
    f.Field("alertIcon", &Enemy::alertIcon);
    f.Field("color", &Enemy::color);
    f.Field("IsAttacking", &Enemy::IsAttacking, false);
    f.Field("Weapon", &Enemy::Weapon);
}

void Enemy::Start() {
    _player = engine::FindObjectOfType<Player>();
    _smr = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (TriggerMinigame)
        if (engine::GameObject* fx = MinigameFX.Get()) fx->SetActive(true);
    // Grenade throwers (and the standing shooters) start awake, without showing their icon.
    if (GetComponent<GrenadeEnemy>() || GetComponent<StationaryEnemy>()) _alerted = true;
}

// Enemies that Start already marked as alerted return at once, so their icon stays untouched here.
void Enemy::Alert() {
    if (_alerted) return;
    _alerted = true;
    if (engine::GameObject* icon = alertIcon.Get()) icon->SetActive(true);
}

void Enemy::MinigameStarted() {
    if (engine::GameObject* fx = MinigameFX.Get()) fx->SetActive(false);
    _minigameInProgress = true;
}

// Depends on the renderer found in Start, so it gives null before that has run.
std::shared_ptr<engine::Material> Enemy::Mat() const {
    engine::SkinnedMeshRenderer* smr = _smr.Get();
    return smr ? smr->GetMaterial() : nullptr;
}

void Enemy::SpawnMoney() {
    // The integer range leaves out its upper end, hence the + 1: 2 and 4 draw from Range(2, 5),
    // giving 2, 3 or 4. With both at 0 the draw is 0, and an unset moneyPrefab is then no error.
    int count = engine::Random::Range(minMoneyOnDeath, maxMoneyOnDeath + 1);
    if (count > 0 && !moneyPrefab) {
        engine::Log::Error("Enemy on '{}': field 'moneyPrefab' is not set; no money dropped", GetGameObject().Name());
        return;
    }
    Vector3 at = GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(moneyPrefab, at, engine::Quaternion::identity);
        DroppedItem* item = copy ? copy->GetComponent<DroppedItem>() : nullptr;
        if (!item) {
            engine::Log::Error("Enemy on '{}': field 'moneyPrefab' carries no DroppedItem", GetGameObject().Name());
            return;
        }
        item->Init(_player.Get());
    }
}

// Maps 0..1 linearly onto 0.5..1 after clamping: a fill of 0 gives 0.5, 0.4 gives 0.7, and 1 or
// more gives 1. LaunchForce then uses the result as its multiplier, so 0.7 between forces 10 and
// 20 launches at 17.
float Enemy::PairedThrowStrength(float fill) {
    return kPairedThrowFloor + (1.0f - kPairedThrowFloor) * std::clamp(fill, 0.0f, 1.0f);
}

void Enemy::Ragdoll(const Vector3& dir, float multiplier) {
    // Destruction waits for the frame's end, so further blows can still arrive here; without this
    // check each would drop money and report another kill.
    if (_isDead) return;
    SpawnMoney();
    _isDead = true;

    Vector3 at = GetTransform().Position();
    engine::Transform* paired = PairedObject.Get();
    Vector3 blow = paired ? UnitToward(at, paired->Position()) : dir;
    if (paired) multiplier = PairedThrowStrength(multiplier);

    // Stays unrotated when there is no hero or the hero stands on the same point, because
    // LookRotation needs a direction.
    engine::Quaternion facing = engine::Quaternion::identity;
    if (Player* hero = engine::FindObjectOfType<Player>()) {
        Vector3 toHero = hero->GetTransform().Position() - at;
        if (toHero.SqrMagnitude() > kSamePointSqr) facing = engine::Quaternion::LookRotation(toHero, Vector3::up);
    }
    bool electricWall = paired && paired->GetComponentInChildren<ElectricWall>();

    ::LevelType type = ::LevelType::Execute;
    // Without a cached hero the type stays Execute, which selects ragdoll1Prefab.
    if (Player* hero = _player.Get()) type = hero->LevelType;
    bool secondSet = type == ::LevelType::Rampage || type == ::LevelType::Defend || type == ::LevelType::Rescue;
    const engine::TemplateRef& prefab = secondSet ? ragdoll2Prefab : ragdoll1Prefab;
    const char* field = secondSet ? "ragdoll2Prefab" : "ragdoll1Prefab";
    if (!prefab) {
        engine::Log::Error("Enemy on '{}': field '{}' is not set; the enemy dies without a ragdoll",
                           GetGameObject().Name(), field);
    } else if (engine::GameObject* copy = engine::Instantiate(prefab, at, facing)) {
        // Init has to run before the copy's first frame, because the ragdoll's Start treats an
        // uninitialised copy as a piece of a cut.
        if (EnemyRagdoll* ragdoll = copy->GetComponent<EnemyRagdoll>())
            ragdoll->Init({blow.x, 0.0f, blow.z}, multiplier, Mat(), SliceOnKill, paired != nullptr, electricWall);
        else
            engine::Log::Error("Enemy on '{}': field '{}' carries no EnemyRagdoll", GetGameObject().Name(), field);
    }

    // Reached after the error branches too, so a missing ragdoll never keeps the kill from being
    // reported.
    if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(false);
    engine::Destroy(&GetGameObject());
}
