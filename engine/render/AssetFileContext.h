#pragma once
// Reads the values of one self-contained asset file (a material, a mesh file) through field tables, so
// its faults read like every other content error: "materials/Glass.json: field 'surface': ...".
// Such files hold values only: naming a scene object or another asset is a fault.

#include "engine/data/ReadContext.h"

#include <string>

namespace engine {

class AssetFileContext final : public ReadContext {
public:
    // `kind` names the file in messages ("a material file").
    AssetFileContext(std::string file, const ComponentRegistry& registry, std::string kind);

    GameObject* ResolveObject(const std::string& path) override;
    Component* ResolveComponent(const std::string& path, const ComponentQuery& query) override;
    AssetHandle ResolveAsset(std::type_index type, const std::string& path, const DataValue& at) override;

    // Fails at a top-level key of the file ("color"), at an element of one ("triangles[4]"), or at a
    // key inside an element ("parts[2].size"); checks that come after the field reads use these.
    [[noreturn]] void FailAt(const std::string& field, const std::string& message);
    [[noreturn]] void FailAt(const std::string& field, std::size_t index, const std::string& message);
    [[noreturn]] void FailAt(const std::string& field, std::size_t index, const std::string& key,
                             const std::string& message);

private:
    std::string _kind;
};

}  // namespace engine
