#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy itself.
// Left-handed, y up, z forward; Euler angles in degrees, applied z then x then y, read back in [0, 360).

#include "engine/core/Component.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    // Whichever of the three is given, as one change (a pose's bone: its subtree is marked once).
    void SetLocalPose(const Vector3* position, const Quaternion* rotation, const Vector3* scale);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact only without rotated, non-uniform parents).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3::forward; }
    Vector3 Right() const { return Rotation() * Vector3::right; }
    Vector3 Up() const { return Rotation() * Vector3::up; }
    void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

    // Kept until this transform or an ancestor changes: bones and renderers read it many times a frame.
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const { return Rotation().Inverse() * d; }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up);
    void LookAt(const Transform& target, const Vector3& up = Vector3::up) { LookAt(target.Position(), up); }

    Transform* Parent() const { return _parent; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names ("Body/Hand"); inactive children included.
    Transform* Find(const std::string& path) const;
    int SiblingIndex() const;
    // Clamped to the valid range, so negative means first.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    const std::vector<Transform*>& Children() const { return _children; }

    // Set by every change of this transform or an ancestor; readers clear it.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class World;
    // One scene edit for the whole subtree: readers of the edit count only ask whether it moved.
    void MarkChanged();
    void MarkSubtreeChanged();
    // The kept world matrices of the subtree are stale (its parent went away without a change of its own).
    void MarkWorldMoved();
    void MarkSubtreeMoved();

    Vector3 _localPosition = Vector3::zero;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale = Vector3::one;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _world;
    mutable bool _worldDirty = true;
};

}  // namespace engine
