/*
 * Forwards creation, activation, persistence and attaching to the current World, which does the
 * lifecycle work, and handles the rest on the object's own fields. Find searches that World by
 * path or by plain name. Component's accessors read through to the owning object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/TransformEdits.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (in reverse order of adding), the Transform last.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Current().CreateObject(name, parent);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} of '{}' is outside 0..31", layer, _name);
        return;
    }
    // Setting the layer it already has is not counted as an edit.
    if (layer != _layer) TransformEdits::Count();
    _layer = layer;
}

void GameObject::SetActive(bool active) { World::Current().SetActive(*this, active); }

void GameObject::MarkPersistent() { World::Current().MakePersistent(*this); }

bool GameObject::IsPersistent() const { return _scene == &World::Current().PersistentScene(); }

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t callbackMask) {
    World::Current().Attach(*this, std::move(component), callbackMask);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, uint32_t callbackMask) {
    // Taken before the move, which leaves the unique_ptr empty.
    Component* raw = component.get();
    Attach(std::move(component), callbackMask);
    return raw;
}

int GameObject::ComponentIndex(const Component* component) const {
    for (size_t i = 0; i < _components.size(); ++i)
        if (_components[i].get() == component) return static_cast<int>(i);
    return -1;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    World& world = World::Current();
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        // "/Canvas/A/B" gives root "Canvas" and rest "A/B"; "Canvas/" gives an empty rest, meaning
        // the root itself.
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
            for (GameObject* root : scene->Roots()) {
                // Roots may share a name: one that lacks the path, or whose match is inactive,
                // does not end the search. The active scene's roots come before the persistent
                // ones.
                if (root->Name() != rootName) continue;
                Transform* t = rest.empty() ? &root->GetTransform() : root->GetTransform().Find(rest);
                if (t && t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    world.ForEachObject([&](GameObject& g) {
        // The first match is kept, though the walk still visits the remaining objects.
        if (!found && g.Name() == nameOrPath) found = &g;
    });
    return found;
}

Component::~Component() {
    // The slot stays -1 until the component is listed, so one that was never attached has nothing
    // to remove.
    if (_liveSlot >= 0) ComponentLookup::NoteGone(*this);
}

// These need _gameObject, which is null until the component is attached, so a component's
// constructor cannot call them.
Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }

}  // namespace engine
