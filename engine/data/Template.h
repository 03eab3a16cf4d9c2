#pragma once
// A template file: one object tree (with components, children and nested templates) to be copied into
// scenes with Instantiate. References inside a template name its own objects, so each copy's references
// point inside that copy. Loaded and shared by ContentLibrary; never changed after loading.

#include "engine/data/AssetRef.h"

#include <memory>
#include <string>

namespace engine {

struct JsonDocument;
struct ObjectEntry;

class Template {
public:
    Template();
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The content path it was loaded from.
    const std::string& Path() const;
    // Its root object's name.
    const std::string& Name() const;

    // Loader internals.
    JsonDocument& Document() const { return *_document; }
    const ObjectEntry& Root() const { return *_root; }
    void SetRoot(ObjectEntry root);

private:
    std::unique_ptr<JsonDocument> _document;
    std::unique_ptr<ObjectEntry> _root;
};

using TemplateRef = AssetRef<Template>;

}  // namespace engine
