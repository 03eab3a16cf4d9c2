/*
 * Turns the scene's stored object entries into live objects through an ObjectBuilder, and abandons
 * the build if any step throws.
 */
#include "engine/data/SceneFile.h"

#include "engine/data/internal/JsonDocument.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ObjectEntry.h"

namespace engine {

SceneFile::SceneFile() : _document(std::make_unique<JsonDocument>()) {}

SceneFile::~SceneFile() = default;

const std::string& SceneFile::Path() const { return _document->file; }

void SceneFile::SetObjects(std::vector<ObjectEntry> objects) { _objects = std::move(objects); }

std::vector<GameObject*> SceneFile::Build() const {
    ObjectBuilder builder;
    try {
        auto roots = builder.BuildScene(*this);
        builder.Finish();
        return roots;
    } catch (...) {
        // The same error then reaches the caller, so no partial root list is returned.
        builder.Abandon();
        throw;
    }
}

}  // namespace engine
