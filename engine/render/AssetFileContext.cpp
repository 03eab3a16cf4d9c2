/*
 * Turns every lookup of a scene object or asset into a failure, and lets checks made after reading
 * report a chosen place in the file. The resolvers return no value because Fail does not return.
 */
#include "engine/render/AssetFileContext.h"

namespace engine {

AssetFileContext::AssetFileContext(std::string file, const ComponentRegistry& registry, std::string kind)
    : ReadContext(std::move(file), registry), _kind(std::move(kind)) {}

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
    // The path of the last field read may still be set, so it is cleared first; otherwise the
    // message would name that path before this one.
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
