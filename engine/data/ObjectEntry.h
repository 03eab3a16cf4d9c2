#pragma once
// Internal to engine/data: an object as a scene or template file describes it, checked and ready to build.

#include "engine/core/math/Vector3.h"
#include "engine/data/DataValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Template;
struct ComponentType;

struct ComponentSpec {
    const ComponentType* type = nullptr;
    DataValue fields;  // an object of field values, or absent
    bool enabled = true;
};

// Field changes to a component inside a template instance, written in the file that holds the instance.
struct OverrideSpec {
    std::string objectPath;  // inside the instance; "." for its root
    const ComponentType* type = nullptr;
    DataValue fields;
};

struct ObjectEntry {
    std::string name;
    std::string path;  // from the file's top, for messages
    bool active = true;
    // For a template instance, a missing value keeps the template's.
    std::optional<bool> activeSet;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;  // Euler degrees
    std::optional<Vector3> scale;
    std::vector<ComponentSpec> components;  // for an instance: added to the template's
    std::vector<ObjectEntry> children;       // for an instance: added after the template's
    std::shared_ptr<const Template> instanceOf;
    std::vector<OverrideSpec> overrides;
};

// An object's children and components with those of the template it copies, in the order building makes them.
std::vector<const ObjectEntry*> ExpandedChildren(const ObjectEntry& spec);
std::vector<const ComponentSpec*> ExpandedComponents(const ObjectEntry& spec);

}  // namespace engine
