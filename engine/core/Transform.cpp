/*
 * Keeps each transform's pose relative to its parent and works out world values by walking up the
 * parent chain. Setters in world space convert to local values first and then store them, so the
 * local pose stays the one source. Every store ends in MarkChanged, which counts one edit and
 * makes the kept matrices of the whole subtree stale. Changes of parent go through the World,
 * which relinks the lists and runs the activation callbacks.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TransformEdits.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void Transform::MarkChanged() {
    TransformEdits::Count();
    MarkSubtreeChanged();
}

// Goes through the whole subtree even where matrices are already stale, because a reader may have
// cleared hasChanged on a child since the last change.
void Transform::MarkSubtreeChanged() {
    hasChanged = true;
    _worldDirty = true;
    for (Transform* c : _children) c->MarkSubtreeChanged();
}

void Transform::MarkWorldMoved() {
    TransformEdits::Count();
    MarkSubtreeMoved();
}

void Transform::MarkSubtreeMoved() {
    _worldDirty = true;
    for (Transform* c : _children) c->MarkSubtreeMoved();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkChanged();
}

void Transform::SetLocalPose(const Vector3* position, const Quaternion* rotation, const Vector3* scale) {
    // With nothing given there is no change, so the edit count stays put and readers are not made
    // to look again.
    if (!position && !rotation && !scale) return;
    if (position) _localPosition = *position;
    if (rotation) _localRotation = rotation->Normalized();
    if (scale) _localScale = *scale;
    MarkChanged();
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

// World rotation is parent * local, so the local part is the parent's inverse times q.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * q : q);
}

// Both from the parent's pose, which neither changes, so the subtree is marked once.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = (_parent ? _parent->Rotation().Inverse() * q : q).Normalized();
    MarkChanged();
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* t = _parent; t; t = t->_parent) s = Vector3::Scale(s, t->_localScale);
    return s;
}

// Rebuilt only when stale, and the recursion refreshes stale ancestors on the way. Marking reaches
// all descendants, so a matrix that is not stale can be returned without looking at the parents.
Matrix4x4 Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

// Scale, then rotate, then translate, and on up the chain. With scale 2, no rotation and position
// (1,0,0), the point (3,0,0) becomes (7,0,0) in the parent's space.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = _localRotation * Vector3::Scale(p, _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(local) : local;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = _localRotation * Vector3::Scale(v, _localScale);
    return _parent ? _parent->TransformVector(local) : local;
}

namespace {
// A zero scale on an axis gives 0 there instead of infinity or NaN: (6,4,2) over (2,0,1) is
// (3,0,2).
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

// Undoes TransformPoint in reverse, outermost ancestor first, then position, rotation and scale:
// with scale 2 and position (1,0,0), (7,0,0) goes back to (3,0,0).
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    return SafeDivide(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = _parent ? _parent->InverseTransformVector(v) : v;
    return SafeDivide(_localRotation.Inverse() * inParent, _localScale);
}

// Self turns delta by the rotation only, so scale does not stretch the distance moved.
void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: half a turn about y around (1,0,0) takes (3,0,0) to
    // (-1,0,0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 forward = target - Position();
    // Compared with a squared length, so this means closer than a millionth of a unit.
    if (forward.SqrMagnitude() < 1e-12f) return;  // looking at itself leaves the rotation as it was
    SetRotation(Quaternion::LookRotation(forward, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Starting at the new parent itself also refuses making a transform its own parent.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Error("Cannot make '{}' a child of its own descendant", Name());
            return;
        }
    // Read before Reparent, since all three depend on the parent that it replaces.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    World::Current().Reparent(GetGameObject(), parent);
    if (worldPositionStays) {
        if (_parent) {
            _localPosition = _parent->InverseTransformPoint(worldPos);
            _localRotation = (_parent->Rotation().Inverse() * worldRot).Normalized();
            // A world scale of 6 under a parent scale of 2 is stored as 3.
            _localScale = SafeDivide(worldScale, _parent->LossyScale());
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values are kept, because the new parent alone moves the subtree
    // in the world.
    MarkChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[index];
}

// Takes the first child that matches each name and does not go back to try a sibling of the same
// name if a later part of the path fails.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) return const_cast<Transform*>(current);
        start = slash + 1;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* siblings = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        siblings = &_parent->_children;
    } else {
        for (GameObject* g : World::Current().RootsOf(GetGameObject())) roots.push_back(&g->GetTransform());
        siblings = &roots;
    }
    auto it = std::find(siblings->begin(), siblings->end(), this);
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& v = _parent->_children;
        v.erase(std::find(v.begin(), v.end(), this));
        // Clamped after the removal, so index is the final place: moving A to 2 in A, B, C gives
        // B, C, A.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
    } else {
        World::Current().SetRootIndex(GetGameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // Far past any real list; the clamp in SetSiblingIndex brings it to the end.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // A copy, because each SetParent removes the child from _children.
    auto children = _children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
