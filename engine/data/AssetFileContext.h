#pragma once
// Reads one self-contained asset file (a material, a mesh, an animator controller) through field tables
// or by hand, so its faults read like every other content error: "materials/Glass.json: field 'surface':
// ...". Such files hold values only: naming a scene object or another asset is a fault.

#include "engine/data/Fields.h"
#include "engine/data/ReadContext.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct JsonDocument;

class AssetFileContext final : public ReadContext {
public:
    // Parses `text` (a syntax error throws ContentError naming `file`); `kind` names the file in
    // messages ("a material file").
    AssetFileContext(const std::string& text, std::string file, const ComponentRegistry& registry,
                     std::string kind);
    // For files read by hand that name no registered enum.
    AssetFileContext(const std::string& text, std::string file, std::string kind);
    ~AssetFileContext() override;

    DataValue Root() const;
    // Whether the file writes this top-level key.
    bool Given(const char* key) const { return !Root().Find(key).IsAbsent(); }

    // The file's object read into `values` through T's field table; `form` shows what the file should
    // look like when it is no object.
    template <typename T>
    void Read(T& values, const char* form) {
        DataValue root = Root();
        if (!root.IsObject()) Fail(std::string("expected ") + form + ", got " + root.Describe());
        FieldsOf<T>().Read(values, root, *this);
    }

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
    std::unique_ptr<JsonDocument> _document;
    std::string _kind;
};

}  // namespace engine
