/*
 * Parses one asset file's text into a JSON document at construction and serves reads from it.
 * Lookups of scene objects and other assets fail outright, with the file's kind in the message.
 * The FailAt overloads rebuild the field path by hand for checks made after reading.
 */
#include "engine/data/AssetFileContext.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/internal/JsonDocument.h"

namespace engine {

namespace {

const ComponentRegistry& NoTypes() {
    // Static, because the document keeps a pointer to its registry.
    static const ComponentRegistry none;
    return none;
}

}  // namespace

AssetFileContext::AssetFileContext(const std::string& text, std::string file, const ComponentRegistry& registry,
                                   std::string kind)
    : ReadContext(file, registry), _document(std::make_unique<JsonDocument>()), _kind(std::move(kind)) {
    // Moved only now, since the base class was given the name first.
    _document->file = std::move(file);
    _document->registry = &registry;
    JsonDocument::Parse(text, *_document);
}

AssetFileContext::AssetFileContext(const std::string& text, std::string file, std::string kind)
    : AssetFileContext(text, std::move(file), NoTypes(), std::move(kind)) {}

// Defined here, where JsonDocument is complete, as unique_ptr needs to delete it.
AssetFileContext::~AssetFileContext() = default;

DataValue AssetFileContext::Root() const { return _document->Root(); }

GameObject* AssetFileContext::ResolveObject(const std::string&) {
    Fail(_kind + " cannot refer to scene objects");
}

Component* AssetFileContext::ResolveComponent(const std::string&, const ComponentQuery&) {
    Fail(_kind + " cannot refer to scene objects");
}

AssetHandle AssetFileContext::ResolveAsset(std::type_index, const std::string&, const DataValue&) {
    Fail(_kind + " cannot name other assets");
}

void AssetFileContext::FailAt(const std::string& field, const std::string& message) {
    // Drops any path left from earlier reads, so the message names this key alone.
    ClearFields();
    PushField(field);
    Fail(message);
}

void AssetFileContext::FailAt(const std::string& field, std::size_t index, const std::string& message) {
    ClearFields();
    PushField(field);
    PushIndex(index);
    Fail(message);
}

void AssetFileContext::FailAt(const std::string& field, std::size_t index, const std::string& key,
                              const std::string& message) {
    ClearFields();
    PushField(field);
    PushIndex(index);
    PushField(key);
    Fail(message);
}

}  // namespace engine
