#pragma once
// Base of the shapes that take part in physics. A collider moves with the nearest enabled Rigidbody
// on its object or above it (several colliders under one body form one compound body); without one
// it is static. A trigger reports overlaps instead of pushing back. Subclasses that override
// OnEnable or OnDisable must call the base.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Bounds.h"

namespace engine {

class Physics;
class Rigidbody;
struct ColliderRecord;
template <typename T>
class Fields;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
  public:
    ~Collider() override;

    ColliderShape Shape() const { return _shape; }

    bool IsTrigger() const { return _isTrigger; }
    // Turning a collider into a trigger over a body that already overlaps it reports an enter.
    void SetTrigger(bool trigger);

    // Coulomb friction and restitution (0 no bounce, 1 full) used against any other collider.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const;
    // True while the physics world holds it (enabled on an active object).
    bool IsInWorld() const { return _record != nullptr; }
    // World-space box around the shape; a zero-size box at the object's position when not in the world.
    Bounds GetBounds() const;

    static void Describe(Fields<Collider>& f);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider(ColliderShape shape) : _shape(shape) {}
    // Subclasses call this after a change to their shape's parameters.
    void ShapeChanged();
    // Puts values a data file wrote straight into the fields back in range, with a log line, before
    // the collider enters the world. Overrides call the base.
    virtual void Sanitize();

  private:
    friend class Physics;
    ColliderShape _shape;
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
    Physics* _physics = nullptr;
    ColliderRecord* _record = nullptr;
};

}  // namespace engine
