#pragma once
// A named node of a scene: owns its Transform and Components; active flags follow the hierarchy.

#include "engine/core/Component.h"
#include "engine/core/ComponentLookup.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Behaviour;

// Which per-frame steps and contact callbacks a behaviour type overrides, found at compile time so the
// World and the physics only call the ones that do something.
enum CallbackFlags : uint32_t {
    kCallbackUpdate = 1u << 0,
    kCallbackFixedUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
    kCallbackTriggerEnter = 1u << 3,
    kCallbackTriggerStay = 1u << 4,
    kCallbackTriggerExit = 1u << 5,
    kCallbackCollisionEnter = 1u << 6,
    kCallbackCollisionStay = 1u << 7,
    kCallbackCollisionExit = 1u << 8,
    // any of the trigger, any of the collision contact callbacks
    kCallbackTriggers = kCallbackTriggerEnter | kCallbackTriggerStay | kCallbackTriggerExit,
    kCallbackCollisions = kCallbackCollisionEnter | kCallbackCollisionStay | kCallbackCollisionExit,
};

template <typename T>
constexpr uint32_t CallbackMaskOf();

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under parent). Ready for AddComponent.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    // Survives scene loads (moves the object's root to the persistent scene).
    void MarkPersistent();
    bool IsPersistent() const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component), CallbackMaskOf<T>());
        return raw;
    }
    // Used by the data loader, which creates components by registered type name.
    Component* AddComponent(std::unique_ptr<Component> component, uint32_t callbackMask);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentLookup::Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentLookup::Cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then ancestors.
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // The callbacks (CallbackFlags) any of its behaviours overrides, kept as they are added and destroyed:
    // a contact nobody on the object takes is told to no one without looking through its components.
    uint32_t Callbacks() const { return _callbacks; }
    int ComponentIndex(const Component* component) const;

    // Active objects only, by name or by path from a root ("Canvas/Safe Area/In-Game Screen").
    static GameObject* Find(const std::string& nameOrPath);

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, uint32_t callbackMask);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _underConstruction = false;  // created by a loader; lifecycle runs when construction ends
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _callbacks = 0;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < _transform->ChildCount(); ++i)
        if (T* t = _transform->GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < _transform->ChildCount(); ++i)
        for (T* t : _transform->GetChild(i)->GetGameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T>
std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

}  // namespace engine

#include "engine/core/Behaviour.h"
