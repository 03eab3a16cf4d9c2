#pragma once
// Internal to engine/data: builds live objects from checked descriptions (scene files, templates) or
// copies live objects, in two passes: first every object and component, then every field value, so
// references can name any object of the tree. Objects are made under construction; the caller ends it.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/CloneMap.h"
#include "engine/data/DataValue.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class SceneFile;
class Template;
struct ComponentType;
struct JsonDocument;
struct ObjectEntry;

class ObjectBuilder {
public:
    // Throw ContentError. Building never fails for a checked file unless a constructor throws.
    GameObject* BuildTemplate(const Template& source, Transform* parent);
    std::vector<GameObject*> BuildScene(const SceneFile& source);
    GameObject* Clone(const GameObject& original, Transform* parent, const ComponentRegistry& registry);

    // Sets every field value; call once after the Build or Clone calls.
    void Finish();

    // Everything made so far: made inactive and queued for destruction (no callback has run on it).
    void Abandon();

    // Where the references of one file's values resolve: below a template copy's root, or among a
    // scene's top-level objects.
    struct Scope {
        const JsonDocument* document = nullptr;
        GameObject* root = nullptr;
        std::vector<GameObject*> tops;
    };

private:
    struct PendingRead {
        Ref<Component> component;
        const ComponentType* type;
        DataValue fields;
        Scope* scope;
        std::string objectPath;
    };
    struct PendingCopy {
        const Component* from;
        Ref<Component> to;
        const ComponentType* type;
    };

    GameObject* Build(const ObjectEntry& spec, Transform* parent, Scope* scope);
    void AddComponent(GameObject& object, const ComponentType& type, bool enabled, DataValue fields,
                      Scope* scope, const std::string& path);
    GameObject* CloneTree(const GameObject& original, Transform* parent, const ComponentRegistry& registry);
    Scope* NewScope(const JsonDocument& document);

    std::deque<Scope> _scopes;  // stable addresses: pending reads point at them
    std::vector<PendingRead> _reads;
    std::vector<PendingCopy> _copies;
    CloneMap _map;
    std::vector<Ref<GameObject>> _made;  // roots
};

}  // namespace engine
