#pragma once
// The physics world of one World: rigid bodies, colliders, joints and scene queries over Bullet.
// Added to the World on first use (Physics::Get) or explicitly with World::AddSubsystem<Physics>().
// The rules it keeps (stepping, sync, compound bodies, which pairs touch, contact reports, queries,
// bad input) are written once, in docs/physics.md.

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
    // Longer rays and sweeps are cut to this, in metres.
    static constexpr float kMaxQueryDistance = 1e4f;
    // The buffer size CapsuleCast callers use.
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

    // Nearest hit along the ray within maxDistance; a ray starting inside a convex collider does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxQueryDistance,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kMaxQueryDistance, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    bool Raycast(const Ray& ray, float maxDistance = kMaxQueryDistance,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::ProjectDefault);
    // One ray from `origin` along each of `directions`; writes the nearest hit's distance into
    // `distances` (as long as `directions`), or maxDistance where nothing is met. The colliders near the
    // rays are gathered once for the whole batch, so a fan of short rays costs far less than single casts.
    void RaycastDistances(const Vector3& origin, std::span<const Vector3> directions, float maxDistance,
                          LayerMask mask, QueryTriggerInteraction triggers, std::span<float> distances);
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

    // A group no body of this world has had yet, for Rigidbody::SetPassThrough.
    uint32_t NewPassThroughGroup() { return ++_lastPassGroup; }

    // Applies pending component changes and transform moves now (queries and steps do this themselves).
    void SyncTransforms();

    int BodyCount() const;
    int ColliderCount() const;

    // One simulation step of stepSeconds (the World calls it once per fixed step).
    void FixedStep(float stepSeconds) override;
    // Shows the blended poses of bodies that interpolate or extrapolate.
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
    void SetBodySleepThresholds(Rigidbody& body);
    void SetBodyPassThrough(Rigidbody& body);
    uint32_t BodyPassThroughGroup(const Rigidbody& body) const;

    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);
    bool JointAnchors(const Joint& joint, Vector3& own, Vector3& connected) const;
    float HingeAngle(const Joint& joint) const;

    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
    uint32_t _lastPassGroup = 0;
};

}  // namespace engine
