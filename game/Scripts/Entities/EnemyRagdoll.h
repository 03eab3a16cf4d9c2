#pragma once
// The limp body an enemy leaves behind. A copy of a ragdoll template is made at the death and Init runs
// at once: it wears the enemy's material, flies off along the blow, flashes white, bleeds, and falls
// under its own gravity (the engine's is switched off for its bones). A slice kill instead cuts the
// copy at its first frame with its two cutting planes: the whole body, then the first piece. The pieces
// carry copies of this component that were never initialised; they run that second cut and fall under
// the same gravity.
// Landing on an electric wall pins the body, or a piece of it, and makes it twitch for good. Nothing
// destroys a ragdoll.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

class EnemyRagdoll : public engine::Behaviour {
  public:
    // Names the slicer gives the first piece of a cut, and the accessory the first piece sheds.
    static constexpr const char* kFirstPiecePrefix = "(1/2)";
    static constexpr const char* kShoulderName = "Shoulder_R";
    static constexpr const char* kWeaponsName = "Weapons";  // the rigs' holder of a hand's weapons
    static constexpr const char* kSunglassesName = "sunglasses";
    static constexpr float kFixedBloodLift = 1.2f;
    static constexpr float kLaunchLift = 0.05f;

    float minForce = 0.0f;  // launch speed change at multiplier 0
    float maxForce = 0.0f;  // ... and at multiplier 1
    // Bones, named by transform because their bodies are built when the copy wakes, after references resolve.
    engine::Ref<engine::Transform> forcePoint;  // launched (and followed after a strong attack)
    engine::Ref<engine::Transform> spine;       // its z rotation is locked when thrown at an electric wall
    float destructibleDamage = 3.0f;
    float customGravity = -9.81f;
    float electricityVibration = 0.0f;
    float flashDuration = 0.025f;  // game seconds
    std::shared_ptr<engine::Material> whiteMat;
    engine::TemplateRef fixedBloodParticles;  // left in the world, not attached
    engine::Ref<engine::GameObject> bloodParticles;
    engine::Ref<engine::GameObject> sliceBlood1;
    engine::Ref<engine::GameObject> sliceBlood2;

    static void Describe(engine::Fields<EnemyRagdoll>& f);

    // Called right after the copy is made, before its first frame. `mat` may be null.
    void Init(const engine::Vector3& dir, float multiplier, std::shared_ptr<engine::Material> mat, bool sliceOnKill,
              bool strongAttack, bool electricWall);
    // Once per ragdoll: later contacts do nothing.
    void HitElectricWall(const engine::TemplateRef& electricFX);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool Initialized() const { return _initialized; }
    bool SliceOnKill() const { return _sliceOnKill; }
    bool IsOnElectricWall() const { return _isOnElectricWall; }
    const std::vector<engine::Ref<engine::Rigidbody>>& Bodies() const { return _rbs; }
    engine::SkinnedMeshRenderer* Renderer() const;
    engine::Rigidbody* ForcePointBody() const;
    engine::Rigidbody* SpineBody() const;

    // The launch speed change for a blow of `multiplier`.
    static float LaunchForce(float minForce, float maxForce, float multiplier);

  private:
    engine::Routine FlashWhite();
    // Every bone on this object and below, the engine's gravity switched off for it: customGravity pulls.
    std::vector<engine::Ref<engine::Rigidbody>> TakeOverGravity();
    void DropWeapons();
    // The n-th cutting plane in hierarchy order (0 = first), cutting now.
    void CutWith(size_t index);
    // The bones this body pulls and pins: the whole body's, or a piece's.
    const std::vector<engine::Ref<engine::Rigidbody>>& OwnBones() const { return _initialized ? _rbs : _pieceBones; }

    std::vector<engine::Ref<engine::Rigidbody>> _rbs;
    // A piece of a cut keeps the original's state out (it is never initialised) but falls all the same.
    std::vector<engine::Ref<engine::Rigidbody>> _pieceBones;
    engine::Ref<engine::SkinnedMeshRenderer> _renderer;
    std::shared_ptr<engine::Material> _originalMat;
    bool _sliceOnKill = true;
    bool _initialized = false;
    bool _isOnElectricWall = false;
};
