#pragma once
// The physics world of one World: rigid bodies, colliders, joints and scene queries over Bullet.
// Added to the World on first use (Physics::Get) or explicitly with World::AddSubsystem<Physics>().
//
// Engine rules:
// - Stepping. The World calls FixedStep once per fixed step with Time::fixedDeltaTime of scaled
//   time (none at time scale 0, at most World::kMaxFixedStepsPerFrame per frame); each call runs
//   exactly one simulation step of that length. Slow motion keeps a base step and sets
//   Time::fixedDeltaTime = base * factor together with Time::timeScale = factor.
// - Sync. At the start of every step and before every query, transforms that changed
//   (Transform::hasChanged) are read: a dynamic body is teleported there keeping its velocity, a
//   kinematic body is swept there (it pushes what it meets), a static collider is moved. After the
//   step each dynamic body writes its pose to its transform, parents before children, and
//   hasChanged is cleared on every transform the physics world tracks, so its own writes are not
//   taken for moves. With interpolation the transform shows a blended pose each frame (Animate).
// - Bodies. A collider belongs to the nearest enabled Rigidbody on its object or above; the
//   non-trigger colliders of one body form one compound shape with its centre of mass and inertia
//   from their volumes. A concave mesh on a dynamic body is used as its convex hull.
// - Pairs. Colliders of one body never pair. A pair needs a body on at least one side; two solid
//   colliders also need one side dynamic (kinematic-kinematic and kinematic-static pairs neither
//   push nor report). Triggers pair with anything that has a body, kinematic included, and with
//   other triggers. The layer collision matrix (Layers) filters pairs; within one compound body
//   the filter decides per body for pushing (any of its layers against the other side) and per
//   collider for reports.
// - Contacts. After each step: trigger reports (OnTriggerEnter/Stay/Exit), then collision reports
//   (OnCollisionEnter/Stay/Exit), each over the pairs in a stable order (by the creation order of
//   the two colliders), stay on every step a pair overlaps. Each report goes to the behaviours of
//   the collider's own object and, when different, of its body's object; disabled behaviours are
//   told too (so a report can enable them), objects that are inactive or being destroyed are not.
//   Enabling a trigger, or making a collider a trigger, over a body already inside reports an
//   enter at the next step. Disabling or destroying a collider ends its pairs without an exit.
// - Queries. Raycast, RaycastAll, OverlapSphere and CapsuleCast filter by layer mask and by the
//   trigger mode (ProjectDefault follows QueriesHitTriggers, true unless set); rays and sweeps skip
//   the "Ignore Raycast" layer unless their mask names it. Ray and sweep lengths are clamped to
//   kMaxQueryDistance. A ray starting inside a collider does not hit it; concave meshes are hit on
//   front faces only. The capsule sweep reports colliders overlapping its start at distance 0 (point
//   zero, normal against the sweep) before the others by distance. Overlaps come in the colliders'
//   creation order.
// - Continuous bodies. Bullet clamps fast motion only for single convex shapes, and bodies here are
//   compounds, so a continuous body that moves further in a step than its thinnest part is thick is
//   swept along the move and put back at the first solid surface it would have passed through.
// - Input. Non-finite positions, rotations, velocities, forces, sizes and query arguments are
//   refused with a log line and never handed to Bullet.

#include "engine/core/LayerMask.h"
#include "engine/core/Subsystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Joint;
enum class ForceMode;

enum class QueryTriggerInteraction {
    ProjectDefault,  // Physics::QueriesHitTriggers decides
    Ignore,
    Include,
};

class Physics final : public Subsystem {
  public:
    static constexpr float kMaxQueryDistance = 1e4f;
    static constexpr int kSweepBufferSize = 10;
    // Rays and sweeps skip the layer named "Ignore Raycast" (2) unless a mask names it.
    static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The current World's physics, added on first use.
    static Physics& Get();
    // The current World's physics, or nullptr when none exists yet (or no World runs).
    static Physics* TryGet();

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // Nearest hit along the ray within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxQueryDistance,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kMaxQueryDistance, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    bool Raycast(const Ray& ray, float maxDistance = kMaxQueryDistance,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    // Every collider the ray meets, nearest first.
    std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kMaxQueryDistance, LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    // Sweeps the capsule with end-sphere centres point1 and point2 along direction; writes at most
    // hits.size() results (initial overlaps first, then nearest first) and returns how many. Allocates
    // nothing the caller keeps.
    int CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                    std::span<RaycastHit> hits, float maxDistance = kMaxQueryDistance,
                    LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);

    // Applies pending component changes and transform moves now (queries and steps do this themselves).
    void SyncTransforms();

    int BodyCount() const;
    int ColliderCount() const;

    void FixedStep(float stepSeconds) override;
    void Animate(float deltaSeconds) override;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class HingeJoint;
    struct Impl;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    void ColliderMaterialChanged(Collider& collider);
    bool ColliderBounds(const Collider& collider, Vector3& min, Vector3& max);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const Vector3& v, bool angular);
    void ApplyForce(Rigidbody& body, const Vector3& force, ForceMode mode, const Vector3* atPosition,
                    bool torque);
    void BodyPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const;
    void SetBodyPose(Rigidbody& body, const Vector3* position, const Quaternion* rotation, bool sweep);
    Vector3 BodyCenterOfMass(const Rigidbody& body) const;
    bool BodySleeping(const Rigidbody& body) const;
    void SetBodySleeping(Rigidbody& body, bool sleeping);

    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);
    bool JointAnchors(const Joint& joint, Vector3& own, Vector3& connected) const;
    float HingeAngle(const Joint& joint) const;

    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
};

}  // namespace engine
