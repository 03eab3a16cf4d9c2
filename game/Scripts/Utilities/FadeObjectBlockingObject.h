#pragma once
// Fades the level geometry that stands between the camera and the hero: each frame a sphere of radius
// objectRange is swept from the camera to the hero's aim point; every FadingObject newly in the way fades
// to FadedAlpha (materials switched to the transparent set-up first), and every one no longer in the way
// fades back to InitialAlpha and then renders opaque again. A fade lasts 1 / FadeSpeed seconds of game
// time; at most one runs per object. The sweep reports at most kMaxHits colliders a frame.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <utility>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Camera;
class Material;
}  // namespace engine

class FadingObject;

class FadeObjectBlockingObject : public engine::Behaviour {
  public:
    static constexpr int kMaxHits = 10;

    engine::LayerMask LayerMask;
    engine::Ref<engine::Transform> Target;  // the hero, found when the component first runs
    engine::Ref<engine::Camera> Camera;
    float objectRange = 0.3f;
    float FadedAlpha = 0.33f;
    bool RetainShadows = true;
    engine::Vector3 TargetPositionOffset{0.0f, 1.0f, 0.0f};
    float FadeSpeed = 1.0f;  // fade progress per second

    std::vector<engine::Ref<FadingObject>> ObjectsBlockingView;

    static void Describe(engine::Fields<FadeObjectBlockingObject>& f);

    // The transparent set-up of a faded material and the opaque one it returns to.
    static void SetTransparent(engine::Material& m, bool retainShadows);
    static void SetOpaque(engine::Material& m);

    void Start() override;
    void FixedUpdate() override;

    // Objects with a fade running now.
    int RunningFades() const;
    bool IsFading(const FadingObject& object) const;

  private:
    void CheckIfReady();
    void Check();
    void FadeObjectsNoLongerBeingHit();
    FadingObject* GetFadingObjectFromHit(const engine::RaycastHit& hit) const;
    engine::Routine FadeObjectOut(engine::Ref<FadingObject> object);
    engine::Routine FadeObjectIn(engine::Ref<FadingObject> object);
    void StartFade(FadingObject& object, bool out);
    void StopFade(const FadingObject& object);
    void ClearHits();
    bool IsBlocking(const FadingObject& object) const;

    // Keyed by the object's position, as FadingObject's equality has it.
    std::vector<std::pair<engine::Ref<FadingObject>, engine::RoutineHandle>> _runningCoroutines;
    std::array<engine::RaycastHit, kMaxHits> _hits;
    int _hitCount = 0;
};
