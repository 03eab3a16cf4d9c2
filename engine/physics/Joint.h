#pragma once
// Base of the joints that tie a body to another body (or, with no connected body, to the point in
// the world where it stood when the joint was made). Needs a Rigidbody on its own object. The joint
// is made when both bodies are in the world, from the poses they hold then: `anchor` and `axis` are
// in this object's local space, and the connected body's side of the anchor is fixed to it at that
// moment. Colliders of the two bodies do not touch each other unless collision is enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Physics;
class Rigidbody;
struct JointRecord;
template <typename T>
class Fields;

enum class JointKind { Character, Hinge };

class Joint : public Behaviour {
  public:
    ~Joint() override;

    JointKind Kind() const { return _kind; }

    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& localPoint);
    // The twist axis of a character joint, the turning axis of a hinge.
    Vector3 Axis() const { return _axis; }
    void SetAxis(const Vector3& localAxis);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    // True while the physics world holds the joint.
    bool IsBuilt() const;
    // Where the two sides of the anchor are now in the world; they drift apart only under strain.
    Vector3 WorldAnchor() const;
    Vector3 ConnectedWorldAnchor() const;

    static void Describe(Fields<Joint>& f);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Joint(JointKind kind) : _kind(kind) {}
    // Subclasses call this after a change to their limits.
    void LimitsChanged();
    static bool Finite(const char* what, const Vector3& v, const Joint& joint);
    // Values a data file wrote straight into the fields, put back in range before the joint is made.
    // Overrides call the base.
    virtual void Sanitize();

  private:
    friend class Physics;
    JointKind _kind;
    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor = Vector3::zero;
    Vector3 _axis = Vector3::right;
    bool _enableCollision = false;
    Physics* _physics = nullptr;
    JointRecord* _record = nullptr;
};

}  // namespace engine
