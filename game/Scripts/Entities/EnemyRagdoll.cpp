#include "game/Scripts/Entities/EnemyRagdoll.h"

#include "engine/rig/Ragdoll.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CuttingPlane.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/Scripts/Entities/RagdollPart.h"
#include "game/foundation/GameLayers.h"
#include "game/Scripts/Utilities/CameraController.h"

#include <algorithm>
#include <string>

void EnemyRagdoll::Describe(engine::Fields<EnemyRagdoll>& f) {
    f.Field("minForce", &EnemyRagdoll::minForce);
    f.Field("maxForce", &EnemyRagdoll::maxForce);
    f.Field("forcePoint", &EnemyRagdoll::forcePoint);
    f.Field("spine", &EnemyRagdoll::spine);
    f.Field("destructibleDamage", &EnemyRagdoll::destructibleDamage, 3.0f);
    f.Field("customGravity", &EnemyRagdoll::customGravity, -9.81f);
    f.Field("electricityVibration", &EnemyRagdoll::electricityVibration);
    f.Field("flashDuration", &EnemyRagdoll::flashDuration, 0.025f);
    f.Field("whiteMat", &EnemyRagdoll::whiteMat);
    f.Field("fixedBloodParticles", &EnemyRagdoll::fixedBloodParticles);
    f.Field("bloodParticles", &EnemyRagdoll::bloodParticles);
    f.Field("sliceBlood1", &EnemyRagdoll::sliceBlood1);
    f.Field("sliceBlood2", &EnemyRagdoll::sliceBlood2);
}

// Linear blend with the multiplier clamped to 0..1: forces of 10 and 30 give 20 at 0.5, and 30 at
// 1 as well as at 1.7.
float EnemyRagdoll::LaunchForce(float minForce, float maxForce, float multiplier) {
    return minForce + std::clamp(multiplier, 0.0f, 1.0f) * (maxForce - minForce);
}

engine::SkinnedMeshRenderer* EnemyRagdoll::Renderer() const { return _renderer.Get(); }

namespace {

// Null for an empty reference as well as for a bone without a Rigidbody, so callers need one test
// for both.
engine::Rigidbody* BodyOf(const engine::Ref<engine::Transform>& bone) {
    engine::Transform* t = bone.Get();
    return t ? t->GetGameObject().GetComponent<engine::Rigidbody>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

engine::Rigidbody* EnemyRagdoll::ForcePointBody() const { return BodyOf(forcePoint); }
engine::Rigidbody* EnemyRagdoll::SpineBody() const { return BodyOf(spine); }

// The Ragdoll on the same object builds its bodies in its own Awake, which comes first on the template.
void EnemyRagdoll::Awake() {
    auto* ragdoll = GetComponent<engine::Ragdoll>();
    if (!ragdoll) return;  // a template that authors its bodies and parts itself
    // Builds the bodies now if that has not happened yet; when the build fails there are no bones
    // to give parts to.
    if (!ragdoll->IsBuilt() && !ragdoll->Build()) return;
    // A bone that already carries a part keeps it, so none gets a second one. Init links the parts
    // to this controller later.
    for (const engine::RagdollBody& b : ragdoll->Bodies())
        if (engine::Rigidbody* body = b.body.Get(); body && !body->GetComponent<RagdollPart>())
            body->GetGameObject().AddComponent<RagdollPart>();
}

void EnemyRagdoll::Init(const engine::Vector3& dir, float multiplier, std::shared_ptr<engine::Material> mat,
                        bool sliceOnKill, bool strongAttack, bool electricWall) {
    _initialized = true;
    DropWeapons();
    _renderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (engine::SkinnedMeshRenderer* r = _renderer.Get()) {
        if (mat) r->SetSharedMaterial(std::move(mat));
        _originalMat = r->SharedMaterial();
    } else {
        engine::Log::Error("EnemyRagdoll on '{}': the ragdoll has no skinned mesh renderer", GetGameObject().Name());
    }
    _sliceOnKill = sliceOnKill;

    if (fixedBloodParticles) {
        if (engine::GameObject* blood = engine::Instantiate(fixedBloodParticles))
            blood->GetTransform().SetPosition(GetTransform().Position() + engine::Vector3(0.0f, kFixedBloodLift, 0.0f));
    }

    _rbs = TakeOverGravity();
    for (RagdollPart* part : GetComponentsInChildren<RagdollPart>(true)) {
        part->ragdollController = this;
        part->breakableDamage = destructibleDamage;
    }

    if (sliceOnKill) {
        Show(sliceBlood1, true);
        Show(sliceBlood2, true);
        return;
    }
    if (whiteMat) StartRoutine(FlashWhite());
    Show(bloodParticles, true);

    engine::Rigidbody* point = ForcePointBody();
    if (point)
        point->AddForce((dir + engine::Vector3(0.0f, kLaunchLift, 0.0f)) * LaunchForce(minForce, maxForce, multiplier),
                        engine::ForceMode::VelocityChange);
    else
        engine::Log::Error("EnemyRagdoll on '{}': field 'forcePoint' names no ragdoll bone", GetGameObject().Name());

    if (!strongAttack) return;
    if (CameraController* camera = CameraController::instance.Get(); camera && point)
        camera->MinigameTarget = &point->GetTransform();
    if (electricWall) {
        if (engine::Rigidbody* s = SpineBody())
            s->SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
        else
            engine::Log::Error("EnemyRagdoll on '{}': field 'spine' names no ragdoll bone", GetGameObject().Name());
    }
}

// A limp hand holds nothing: kept at the grip's angle to the forearm, a sword would stand up from the
// body or run through the floor. Each weapon drawn in a hand leaves it with a body of its own the size
// of its mesh and falls from where the hand let go, as a dropped one.
void EnemyRagdoll::DropWeapons() {
    constexpr float kWeaponMass = 1.0f;
    constexpr float kThinnest = 0.04f;  // a blade's edge would slip between the floor's contacts
    constexpr float kWeaponAngularDrag = 2.0f;
    // A blade lying on a twitching limb twitches with it: below these it still counts as at rest, so it
    // does not hold the pile under it awake (a body in a pile sleeps only when all of it may).
    constexpr float kWeaponSleepSpeed = 0.5f, kWeaponSleepSpin = 2.0f;
    std::vector<engine::SkinnedMeshRenderer*> held;
    for (engine::SkinnedMeshRenderer* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (engine::Transform* parent = r->GetTransform().Parent(); parent && parent->GetGameObject().Name() == kWeaponsName)
            held.push_back(r);
    for (engine::SkinnedMeshRenderer* weapon : held) {
        std::shared_ptr<const engine::SkinnedMesh> mesh = weapon->SharedMesh();
        if (!mesh) continue;
        engine::Bounds b = mesh->BindPose().GetBounds();
        engine::GameObject& object = weapon->GetGameObject();
        object.GetTransform().SetParent(nullptr, true);
        object.SetLayer(Vantora::GameLayers::kDroppedWeapon);
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->SetCenter(b.center);
        box->SetSize(engine::Vector3::Max(b.extents * 2.0f, engine::Vector3(kThinnest, kThinnest, kThinnest)));
        auto* body = object.AddComponent<engine::Rigidbody>();
        body->SetMass(kWeaponMass);
        body->SetUseGravity(false);
        body->SetOwnGravity(engine::Vector3(0.0f, customGravity, 0.0f));
        // Settles and sleeps as the limp bones do: an awake blade on a limb would keep the pile awake.
        body->SetAngularDrag(kWeaponAngularDrag);
        body->SetSleepThresholds(kWeaponSleepSpeed, kWeaponSleepSpin);
    }
}

// The bones' own gravity in place of the world's: like the world's it skips a sleeping bone and does not
// wake it, so a body that has come to rest stays asleep and a level does not pay for every kill it has seen.
// Taking it over wakes the bones, which are fresh copies awake anyway.
std::vector<engine::Ref<engine::Rigidbody>> EnemyRagdoll::TakeOverGravity() {
    std::vector<engine::Ref<engine::Rigidbody>> bones;
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetUseGravity(false);
        body->SetOwnGravity(engine::Vector3(0.0f, customGravity, 0.0f));
        bones.emplace_back(body);
    }
    return bones;
}

engine::Routine EnemyRagdoll::FlashWhite() {
    if (engine::SkinnedMeshRenderer* r = _renderer.Get()) r->SetSharedMaterial(whiteMat);
    // The renderer is fetched again after the wait, because it may be gone by then.
    co_await engine::Seconds(flashDuration);
    if (engine::SkinnedMeshRenderer* r = _renderer.Get()) r->SetSharedMaterial(_originalMat);
}

void EnemyRagdoll::Start() {
    if (!_sliceOnKill) return;
    if (_initialized) {
        CutWith(0);
        return;
    }
    // A piece of a cut: a copy of the whole ragdoll, bones and all, with the engine's gravity still off
    // for them; it falls under this gravity too, or it would hang upright where the cut left it.
    _pieceBones = TakeOverGravity();
    // Only the first piece of the first cut is cut again.
    const std::string& name = GetGameObject().Name();
    if (name.rfind(kFirstPiecePrefix, 0) != 0 || name.find(std::string(kFirstPiecePrefix) + "(") != std::string::npos)
        return;
    Show(sliceBlood1, false);
    Show(sliceBlood2, false);
    if (engine::Transform* shoulder = GetTransform().Find(kShoulderName))
        if (engine::Transform* glasses = shoulder->Find(kSunglassesName)) {
            // Destroys wait for the frame's end; taken out first so the cut below does not copy them.
            glasses->SetParent(nullptr, true);
            engine::World::Current().Destroy(&glasses->GetGameObject());
        }
    CutWith(1);
}

// The index follows the order in which the child search returns the planes, so rearranging them on
// the template can change which cut comes first.
void EnemyRagdoll::CutWith(size_t index) {
    std::vector<engine::CuttingPlane*> planes = GetComponentsInChildren<engine::CuttingPlane>(true);
    // Index 1 needs two planes, hence the + 1 in the message. With too few, the object stays
    // uncut.
    if (planes.size() <= index) {
        engine::Log::Error("EnemyRagdoll on '{}': a slice kill needs {} cutting planes, the ragdoll has {}",
                           GetGameObject().Name(), index + 1, planes.size());
        return;
    }
    engine::CuttingPlane* plane = planes[index];
    // This object, not the hierarchy's root: a ragdoll may hang below a level object.
    if (!plane->target) plane->target = &GetGameObject();
    plane->Cut();
}

void EnemyRagdoll::FixedUpdate() {
    // The bones fall under their own gravity (taken over in Init, or in Start for a piece); a body on
    // an electric wall has none and twitches instead.
    const std::vector<engine::Ref<engine::Rigidbody>>& bones = OwnBones();
    if (!_isOnElectricWall || bones.empty()) return;
    engine::Rigidbody* bone = bones[engine::Random::Range(0, static_cast<int>(bones.size()))].Get();
    // Whole numbers from [-1, 1): each component is -1 or 0.
    float x = static_cast<float>(engine::Random::Range(-1, 1));
    float z = static_cast<float>(engine::Random::Range(-1, 1));
    if (bone) bone->AddForce(engine::Vector3(x, 0.0f, z) * electricityVibration, engine::ForceMode::VelocityChange);
}

void EnemyRagdoll::HitElectricWall(const engine::TemplateRef& electricFX) {
    if (_isOnElectricWall) return;
    const std::vector<engine::Ref<engine::Rigidbody>>& bones = OwnBones();
    for (size_t i = 0; i < bones.size(); i += 2)
        if (engine::Rigidbody* body = bones[i].Get(); body && electricFX) engine::Instantiate(electricFX, &body->GetTransform());
    _isOnElectricWall = true;
    for (const engine::Ref<engine::Rigidbody>& ref : bones)
        if (engine::Rigidbody* body = ref.Get()) body->SetOwnGravity(std::nullopt);
    Show(bloodParticles, false);
    if (engine::Rigidbody* point = ForcePointBody()) {
        point->SetKinematic(true);
        point->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
}
