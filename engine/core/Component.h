#pragma once
// A piece of behaviour or data attached to a GameObject, which owns it.

#include "engine/core/Object.h"

#include <atomic>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    bool CompareTag(const std::string& tag) const;

    // Lookups on the owning object; defined in GameObject.h.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class World;
    friend class ComponentLookup;
    GameObject* _gameObject = nullptr;
    mutable std::atomic<int> _typeIndex{-1};  // ComponentLookup's number for this component's type
    int _liveSlot = -1;                       // where ComponentLookup lists it among the live ones
};

}  // namespace engine
