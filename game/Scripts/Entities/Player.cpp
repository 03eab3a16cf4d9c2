// The hero's set-up, contacts, level operations, equipment and hit points; its controls, fight and
// finishers are in PlayerControls.cpp, PlayerCombat.cpp and PlayerFinishers.cpp.

#include "game/Scripts/Entities/Player.h"

#include "engine/anim/Animator.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Entities/AlertCollider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Objects/LevelColors.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Entities/PlayerShared.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/States/StateManager.h"

#include <algorithm>
#include <utility>

using engine::Vector3;
using PlayerShared::Camera;
using PlayerShared::kMinStickSqr;
using PlayerShared::ToggleMoveCamera;
using Vantora::State;
using Vantora::StateManager;

// The quoted names are separate from the C++ identifiers: renaming a member alone leaves the name
// it is registered under unchanged.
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
    // Taken before anything recolours the hero, since FlashWhite and OnEnable go back to this
    // material.
    _originalMat = CurrentMaterial();
    // Guarantees a flash material, so FlashWhite does not fall through to the renderer's default
    // when the field is empty.
    if (!whiteMat) whiteMat = engine::Material::Create(engine::Shader::Lit(), engine::Color::white, "White Flash");
    RagdollForceMultiplier = 1.0f;
    _originalSpeed = movementSpeed;
    _dpi = engine::Screen::Dpi();

    // This sphere reaches out from the hero as a trigger, centred one unit up. It stays enabled
    // after death, because SetBodyInWorld skips triggers; the IsDead test in Contact is what stops
    // pickups then.
    auto* magnet = GetGameObject().AddComponent<engine::SphereCollider>();
    magnet->SetTrigger(true);
    magnet->SetCenter({0.0f, 1.0f, 0.0f});
    magnet->SetRadius(moneyMagnetRadius);

    engine::GameObject* line = lineRendererPrefab ? engine::Instantiate(lineRendererPrefab) : nullptr;
    if (line) _lr = line->GetComponentInChildren<engine::LineRenderer>(true);
    if (line && !_lr)
        engine::Log::Error("Player on '{}': field 'lineRendererPrefab' holds no LineRenderer", GetGameObject().Name());
    // Covers both a missing prefab and one without a LineRenderer, so _lr is set from here on and
    // the next line needs no test.
    if (!_lr) _lr = engine::GameObject::Create("Path Line")->AddComponent<engine::LineRenderer>();
    _lr->SetEnabled(false);

    _isMoving = false;
    _wayIndex = 1;
    // Decided by a spawner being in the scene, not by LevelType; Start uses it to leave the attack
    // collider on.
    _inDefendLevel = engine::FindObjectOfType<EnemySpawner>() != nullptr;
    _runnerMaxSpeed = runnerSpeed;
}

void Player::OnEnable() {
    // A hero re-enabled in the middle of a drawn path picks it up again: it faces the next point,
    // shows the line and runs. The index test covers a path already used up.
    if (LevelType == ::LevelType::Color && _isMoving && _currentWayPoint < static_cast<int>(_wayPoints.size())) {
        Face(_wayPoints[_currentWayPoint] - GetTransform().Position());
        if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(true);
        Play("Run");
        SetRunning(true);
    }
    Vector3 p = GetTransform().Position();
    // Only heights strictly between 0 and 1 snap to 0.5; a hero at 0, at 1 or on a higher floor
    // keeps its height.
    if (p.y > 0.0f && p.y < 1.0f) {
        p.y = 0.5f;
        GetTransform().SetPosition(p);
    }
    // Must follow the height snap, since Update measures a fall from the recorded start height.
    RecordStartPose();
    // Clears a temporary look, such as a white flash that was cut short when the hero was
    // disabled.
    SetMaterial(_originalMat);
    SetVelocity(Vector3::zero);
}

void Player::Start() {
    Hittable::Start();
    bool swordsInPlay = LevelType == ::LevelType::Execute || LevelType == ::LevelType::Rampage ||
                        LevelType == ::LevelType::Rescue || LevelType == ::LevelType::Runner;
    // This choice decides who starts attacks: with the collider off, Contact does so when the body
    // meets an enemy or boss.
    if (!_inDefendLevel && !swordsInPlay)
        if (engine::GameObject* attack = attackCollider.Get()) attack->SetActive(false);
    if (LevelType == ::LevelType::Color) {
        _levelColors = engine::FindObjectOfType<LevelColors>();
        // The palette's material is only shown, not stored in _originalMat, so the end of a flash
        // does not return to it.
        if (LevelColors* palette = _levelColors.Get()) SetMaterial(palette->PlayerMaterial);
    }
    if (LevelType == ::LevelType::Runner) {
        if (GameManager* game = GameManager::instance.Get())
            if (engine::GameObject* stick = game->joystick.Get()) stick->SetActive(false);
        // Kinematic, so collisions and gravity do not move the hero in Runner levels.
        if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    }
    // The upgrade must be added before the saved value is read: maxHP is the fallback there, so a
    // player with nothing saved starts with the upgraded maximum.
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
    // Off the floor's open end (or any edge) the hero would fall for good with the camera after it: it is
    // put back as after a stumble. A pit's kill zone lies higher and ends the level first.
    constexpr float kFallenBelow = 6.0f;
    // With a start height of 0.5 the rescue begins below -5.5. The flags keep it off a dead or
    // finished hero, and no further stumble starts here while _isFalling is set.
    if (!IsDead && !_finished && !_isFalling && GetTransform().Position().y < _startPos.y - kFallenBelow)
        StartRoutine(Stumble());
    if (StateManager::currentState == State::PreGame)
        if (HealthBillboardManager* bar = _healthUI.Get()) {
            bar->SetVisible();
            UpdateHealthBar();
        }
    FollowersStep();
    DrawInput();
}

// ---- contacts ----

void Player::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.GetGameObject();
    engine::Rigidbody* otherBody = collision.GetRigidbody();
    // The component may sit on the struck object or on the object that owns its rigidbody, as with
    // a body built from several child colliders, so both are searched.
    bool obstacle = (other && other->GetComponent<Obstacle>()) ||
                    (otherBody && otherBody->GetGameObject().GetComponent<Obstacle>());
    if (obstacle) {
        if (!DisableStumbling && !IsDead) StartRoutine(Stumble());
        // An obstacle does not count as landing: IsOnGround stays as it was.
        return;
    }
    // Landing counts for a dead hero too, or a hero revived in the air could never walk again.
    if (!IsOnGround) {
        // Whatever is not an obstacle counts as ground; the direction of the contact is not looked
        // at.
        IsOnGround = true;
        SetVelocity(Vector3::zero);
        // The first contact happens in the level's first physics step, which falls before or after the
        // camera's start depending on how long that first frame took: the start view stays as placed.
        bool fromJump = std::exchange(_jumped, false);
        // The camera leaves its moving view only when a jump ends with the stick at rest. The jump
        // mark was cleared above whatever these tests say, so one jump counts for one landing.
        if (fromJump && LevelType != ::LevelType::Runner && Joystick::Value == engine::Vector2::zero)
            ToggleMoveCamera(false);
    }
}

void Player::OnTriggerEnter(engine::Collider& other) { Contact(other); }

// Retries only the hostage pickup. Enemies, bosses and items are handled once, on enter.
void Player::OnTriggerStay(engine::Collider& other) {
    // The enter came and went while the hero could not take it; the hostage's solid body would block
    // the hero, running in place, until it left and came back.
    if (IsBusy || IsDead || _finished || other.IsTrigger()) return;
    if (Hostage* hostage = other.GetGameObject().GetComponent<Hostage>(); hostage && !hostage->rescued)
        CollectHostage(*hostage);
}

// Sorts a touched collider by what its object carries. Fights and hostages need a solid collider;
// a collectible is taken through a trigger or a solid one.
void Player::Contact(engine::Collider& other) {
    // A dead or finished hero touches nothing; a busy one ignores pickups too.
    if (IsBusy || IsDead || _finished) return;
    engine::GameObject& target = other.GetGameObject();
    if (!other.IsTrigger()) {
        // Where the attack collider is on, it alone starts attacks.
        engine::GameObject* attack = attackCollider.Get();
        // A missing attack collider is treated like one switched off, so body contact still starts
        // the fight.
        if (!attack || !attack->ActiveSelf()) {
            Enemy* enemy = target.GetComponent<Enemy>();
            // An enemy in the middle of its attack cannot be struck by contact; the test then
            // falls through to the boss branch, which needs a boss that is neither moving nor
            // attacking.
            if (enemy && !enemy->IsAttacking) {
                // The level type is tested first, so in Color levels even an enemy with boss
                // animations goes to HandleExecution.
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
        if (Hostage* hostage = target.GetComponent<Hostage>(); hostage && !hostage->rescued)
            CollectHostage(*hostage);
    }
    // Outside the solid branch on purpose of reach: an item may use either kind of collider.
    if (CollectibleItem* item = target.GetComponent<CollectibleItem>()) item->TweenToPlayer(this);
}

void Player::CollectHostage(Hostage& hostage) {
    hostage.Rescue(this);
    AddPerson(&hostage);
}

// ---- level operations ----

void Player::EndLevel(const Vector3& elevatorPos) {
    // A dead hero cannot finish: a revive must find it still able to move and die.
    if (IsDead) return;
    // Set before the rest, so that from here on contacts, death and the fall check all leave the
    // hero alone.
    _finished = true;
    StopMoving(true);
    // Comes after StopMoving, and keeps physics from pushing the hero while the level closes.
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    // Must precede SaveHP: a hero ending a boss level on 20 of 100 then carries 100 into the saved
    // value.
    if (LevelType == ::LevelType::Boss) hp = maxHP;
    if (LevelType == ::LevelType::Rescue) MoveHostages(elevatorPos);
    SaveHP();
    // Last, so that the hit points are already saved when the game reacts to the finished level.
    if (GameManager* game = GameManager::instance.Get()) game->LevelComplete();
}

// Runs at both ends of a shootout, and either way the hero is left idle. While it is on, IsBusy
// makes Contact and OnTriggerStay ignore everything.
void Player::ToggleShootout(bool enabled) {
    IsBusy = enabled;
    PlayIdle();
    SetRunning(false);
}

void Player::EnableAlertTrigger() {
    // The flag is set even when there is no AlertCollider child to initialise.
    _alertArmed = true;
    if (AlertCollider* alert = GetComponentInChildren<AlertCollider>(true)) alert->Init(alertRadius);
}

void Player::TriggerCashFX() {
    if (engine::ParticleSystem* fx = cashCollectFX.Get()) fx->Play();
}

void Player::AddPerson(Hostage* person) {
    if (!person) return;
    // A person already following is not listed twice, and the effect plays only for a new one.
    if (std::none_of(_hostages.begin(), _hostages.end(), [&](const auto& h) { return h == person; })) {
        _hostages.emplace_back(person);
        if (engine::ParticleSystem* fx = ItemCollectFX.Get()) fx->Play();
    }
    // Not covered by the duplicate test above: in Rescue levels each call with a person reports a
    // rescue.
    if (LevelType == ::LevelType::Rescue)
        if (RescueManager* rescue = _rescueManager.Get()) rescue->HostageRescued();
}

// Spreads the followers evenly on a circle of radius CivilianGapElevator around the point,
// measured from the hero's facing.
void Player::MoveHostages(const Vector3& centerPoint) {
    std::vector<Hostage*> followers = Followers();
    // Also keeps the division below from meeting a count of zero.
    if (followers.empty()) return;
    float step = 360.0f / static_cast<float>(followers.size());
    for (size_t i = 0; i < followers.size(); ++i) {
        // The half step leaves the spot straight ahead free. Three followers stand at 60, 180 and
        // 300 degrees, a single one at 180, behind the point.
        float angle = step * 0.5f + step * static_cast<float>(i);
        Vector3 offset = engine::Quaternion::AngleAxis(angle, Vector3::up) * GetTransform().Forward();
        followers[i]->MoveTo(centerPoint + offset * CivilianGapElevator, CivilianSpeedToElevator);
    }
}

engine::LineRenderer* Player::PathLine() const { return _lr.Get(); }

PlayerRagdoll* Player::Ragdoll() const { return _ragdoll.Get(); }

// Skips references that no longer lead to a hostage, so callers get usable pointers and
// MoveHostages leaves no gaps in its circle.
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
    // Only the flag changes there. PlayIdle and PlayRun make the same exception, so the poses keep
    // matching the sword in hand.
    if (LevelType == ::LevelType::Boss) return;  // the sword stays in Boss levels
    if (engine::GameObject* swords = swordParent.Get()) swords->SetActive(false);
    for (auto& pistol : pistols)
        if (engine::GameObject* p = pistol.Get()) p->SetActive(true);
    Play(_isMoving ? "Pistol Run" : "Pistol Idle");
}

// Needs no Boss exception: the swords were not hidden there and the pistols not shown, so
// switching them again leaves both as they are.
void Player::ChangeToSword() {
    if (!IsUsingPistols) return;
    IsUsingPistols = false;
    if (engine::GameObject* swords = swordParent.Get()) swords->SetActive(true);
    for (auto& pistol : pistols)
        if (engine::GameObject* p = pistol.Get()) p->SetActive(false);
    // A moving hero returns to the run of its level: "Combo Run" in Rampage, Defend and Rescue,
    // the plain "Run" elsewhere.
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
    // Checked before the current sword is hidden, so an unknown name or a missing swordParent
    // leaves the hero armed as before.
    if (!wanted) {
        engine::Log::Error("Player on '{}': field 'swordParent' has no sword named \"{}\"; keeping \"{}\"",
                           GetGameObject().Name(), newSwordName, _swordName);
        return;
    }
    if (engine::Transform* shown = swords->GetTransform().Find(_swordName)) shown->GetGameObject().SetActive(false);
    wanted->GetGameObject().SetActive(true);
    // Kept for later: the test at the top compares with it, and Die hands it to the ragdoll so the
    // fallen body holds the same sword.
    _swordName = newSwordName;
}

void Player::ChangeSkin(const Skin& skin) { ChangeSkin(skin.Mesh.Shared(), skin.Material); }

// The two parts differ when null: without a mesh the present one stays, without a material the
// renderer's default is used.
void Player::ChangeSkin(std::shared_ptr<const engine::SkinnedMesh> mesh, std::shared_ptr<engine::Material> material) {
    engine::SkinnedMeshRenderer* mr = _mr.Get();
    if (!mr) return;
    if (mesh) mr->SetSharedMesh(std::move(mesh));
    mr->SetSharedMaterial(material ? std::move(material) : engine::SkinnedMeshRenderer::DefaultMaterial());
    // Makes the new skin the look that FlashWhite and OnEnable restore; without this the next hit
    // would bring back the old material.
    _originalMat = mr->SharedMaterial();
}

// The factor replaces the previous one and does not multiply it; the animator gets the same value,
// so all of its clips speed up alike.
void Player::UpgradeSpeed(float speed) {
    _speedMultiplier = speed;
    if (engine::Animator* anim = _anim.Get()) anim->speed = speed;
}

// Raises both values alike, so the damage already taken stays: 60 of 100 with 20 added becomes 80
// of 120. A negative amount lowers both, with no floor here.
void Player::UpdateHP(int toAdd) {
    maxHP += toAdd;
    hp += toAdd;
    SaveHP();
}

void Player::SetColor(const engine::Color& col) {
    if (engine::ParticleSystem* fx = colorChangeParticles.Get(); fx && !fx->IsPlaying()) fx->Play();
    // Alpha is forced to 1, so even black differs from the all-zero colour that Die reads as never
    // coloured.
    _color = {col.r, col.g, col.b, 1.0f};
    if (engine::SkinnedMeshRenderer* mr = _mr.Get())
        if (std::shared_ptr<engine::Material> m = mr->GetMaterial()) m->SetColor(_color);
}

// ---- hit points, death and revive ----

void Player::TakeDamage(const Vector3& dir, int dmg) {
    // The base handles the hit first, so the IsDead test below already knows whether this hit was
    // deadly.
    Hittable::TakeDamage(dir, dmg);
    if (!IsDead) StartRoutine(FlashWhite());
}

// _originalMat is read after the wait, so a skin changed during the flash is the one that comes
// back.
engine::Routine Player::FlashWhite() {
    SetMaterial(whiteMat);
    co_await engine::Seconds(whiteFlashDuration);
    // The material of creation or of the last skin change (in Color levels this drops the colour).
    SetMaterial(_originalMat);
}

// Swaps the hero for a ragdoll rather than destroying or disabling it, so that Revive can undo the
// steps on the same object. A finished hero cannot die, nor can a dead one die twice.
void Player::Die(const Vector3& dir) {
    // The health bar stays: the hero comes back with it.
    if (_finished || IsDead) return;
    // Set first, so that whatever the calls below trigger already finds the hero dead.
    IsDead = true;
    if (CameraController* camera = Camera()) camera->Freeze = true;
    if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(false);

    // Without a prefab, or with one lacking PlayerRagdoll, there is no ragdoll, but the death
    // still goes on to LevelFailed.
    engine::GameObject* copy =
        ragdollPrefab ? engine::Instantiate(ragdollPrefab, GetTransform().Position(), GetTransform().Rotation())
                      : nullptr;
    _ragdoll = copy ? copy->GetComponent<PlayerRagdoll>() : nullptr;
    if (copy && !_ragdoll)
        engine::Log::Error("Player on '{}': field 'ragdollPrefab' carries no PlayerRagdoll", GetGameObject().Name());
    if (PlayerRagdoll* ragdoll = _ragdoll.Get()) {
        engine::SkinnedMeshRenderer* mr = _mr.Get();
        // A hero never coloured in a colour level falls in the level's own player material.
        std::shared_ptr<engine::Material> look = CurrentMaterial();
        // An all-zero _color means SetColor has not run. The palette's material is then taken
        // directly, as the renderer's current one may have been replaced by the end of a flash.
        if (LevelType == ::LevelType::Color && _color == engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
            if (LevelColors* palette = _levelColors.Get(); palette && palette->PlayerMaterial) look = palette->PlayerMaterial;
        // The ragdoll takes over the mesh and look the hero has now, so a changed skin falls as
        // itself.
        ragdoll->Init(dir, mr ? mr->SharedMesh() : nullptr, look);
        ragdoll->ChangeSword(_swordName);
    }

    if (GameManager* game = GameManager::instance.Get()) game->LevelFailed(false);
    // Out of the gameplay view: the ragdoll stands in for it.
    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kUICamera);
    // Out of the ragdoll's way too: it is made where the body stands, and would be pushed off it.
    SetBodyInWorld(false);
}

// Undoes Die: the ragdoll goes, the camera moves again, and layer and body return. The path line
// that Die hid is not shown again here.
void Player::Revive() {
    IsDead = false;
    hp = maxHP;  // not saved: a restart goes back to the saved hit points
    if (PlayerRagdoll* ragdoll = _ragdoll.Get()) engine::Destroy(&ragdoll->GetGameObject());
    _ragdoll = nullptr;
    if (CameraController* camera = Camera()) camera->Freeze = false;
    // Puts the whole hierarchy on the player layer. Layers that children had before death are not
    // remembered, so a child that needs another one must be given it again.
    SetGameLayerRecursive(GetGameObject(), Vantora::GameLayers::kPlayer);
    SetBodyInWorld(true);
}

// Takes the solid body out of physics and puts it back, remembering whether it was kinematic.
void Player::SetBodyInWorld(bool inWorld) {
    // A repeated call must do nothing: a second removal would record the kinematic state set by
    // the first, and a revived hero would stay kinematic.
    if (inWorld == _bodyInWorld) return;
    _bodyInWorld = inWorld;
    // Only colliders on the hero's own object are switched, not those of its children.
    for (engine::Collider* c : GetComponents<engine::Collider>())
        if (!c->IsTrigger()) c->SetEnabled(inWorld);
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    if (!inWorld) {
        _kinematicBeforeDeath = rb->IsKinematic();
        rb->SetKinematic(true);
    } else {
        // Returns the earlier state instead of plain false, because a Runner hero was kinematic
        // before it died.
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

// Unlike PlayIdle this follows the pistols flag alone, so it gives the pistol pose in Boss levels
// too.
void Player::PlayIdleByPistols() { Play(IsUsingPistols ? "Pistol Idle" : "Idle"); }

void Player::Play(const char* state) {
    if (engine::Animator* anim = _anim.Get()) anim->Play(state);
}

void Player::SetRunning(bool running) {
    if (engine::Animator* anim = _anim.Get()) anim->SetBool("Running", running);
}

void Player::SetMovementSpeed(float speed) {
    // Stored even without an animator, so the last requested speed can still be read.
    _movementSpeedParam = speed;
    if (engine::Animator* anim = _anim.Get()) anim->SetFloat("MovementSpeed", speed);
}

// Directions at or below the stick's threshold leave the facing alone, as a zero vector gives no
// rotation. Height is not removed, so a sloping direction tilts the hero.
void Player::Face(const Vector3& direction) {
    if (direction.SqrMagnitude() <= kMinStickSqr) return;
    GetTransform().SetRotation(engine::Quaternion::LookRotation(direction));
}

void Player::SetVelocity(const Vector3& velocity) {
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(velocity);
}

// The pose recorded here is the reference for the fall check in Update; call it only where the
// hero stands on good ground.
void Player::RecordStartPose() {
    _startPos = GetTransform().Position();
    _startRot = GetTransform().Rotation();
}

// A null material means the renderer's default, so callers may pass _originalMat even if none was
// found in Awake.
void Player::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (engine::SkinnedMeshRenderer* mr = _mr.Get())
        mr->SetSharedMaterial(material ? std::move(material) : engine::SkinnedMeshRenderer::DefaultMaterial());
}

std::shared_ptr<engine::Material> Player::CurrentMaterial() const {
    engine::SkinnedMeshRenderer* mr = _mr.Get();
    return mr ? mr->SharedMaterial() : nullptr;
}
