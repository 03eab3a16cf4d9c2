#pragma once
// Loads content files by content-relative path and shares them: one instance per path for data records,
// templates, scene files and registered asset kinds. Everything a file names (nested templates, records,
// assets) loads with it, and the whole file is checked before anything is built from it, so a fault shows
// as one ContentError naming the file, object path and field.
//
// The registry must outlive the library and everything loaded through it.

#include "engine/data/AssetHandle.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class ComponentRegistry;
class SceneFile;

class ContentLibrary {
public:
    ContentLibrary(const ComponentRegistry& registry, std::filesystem::path root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const ComponentRegistry& Registry() const { return _registry; }
    const std::filesystem::path& Root() const { return _root; }

    // A data record or an asset of a registered kind. Throws ContentError.
    template <typename T>
    AssetRef<T> Load(const std::string& path) {
        return AssetRef<T>::FromHandle(LoadOrThrow(typeid(T), path));
    }
    TemplateRef LoadTemplate(const std::string& path) { return Load<Template>(path); }
    std::shared_ptr<const SceneFile> LoadScene(const std::string& path);

    // The file a content path names. Throws ContentError when the path is refused or the file is missing.
    std::filesystem::path ResolveFile(const std::string& path) const;
    std::string ReadText(const std::string& path) const;

    // Loads (or finds) the asset of `type` at `path`. A fault of the request itself (a refused path, a
    // missing file, a file of another type) comes back in `requestError` with an empty handle, so the caller
    // can report it where the path was written; a fault inside the file throws ContentError naming that file.
    AssetHandle LoadAsset(std::type_index type, const std::string& path, std::string& requestError);
    // True while the file at `path` is being loaded (a file then names one that is naming it).
    bool IsLoading(const std::string& path) const;
    // The chain of files being loaded, outermost first ("a.json -> b.json").
    std::string LoadChain() const;

    // Forgets every loaded file; holders keep theirs.
    void Clear();
    std::size_t LoadedCount() const { return _cache.size(); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;
        bool loading;
    };

    AssetHandle LoadOrThrow(std::type_index type, const std::string& path);
    std::shared_ptr<void> LoadNew(std::type_index type, const std::string& path, std::string& requestError);

    const ComponentRegistry& _registry;
    std::filesystem::path _root;
    std::unordered_map<std::string, Entry> _cache;
    std::vector<std::string> _loading;
};

}  // namespace engine
