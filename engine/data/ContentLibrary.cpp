/*
 * Turns a content path into a shared asset: the path is normalised, looked up in the cache and, on
 * a miss, read, built and filled in. The throwing loaders wrap LoadAsset, which hands new paths to
 * LoadNew; parsers, record contexts and resolvers get the library itself, so nested assets load by
 * recursion through the same calls. Two members carry the state between those levels: `_cache`,
 * whose entries are flagged while loading, and `_loading`, the stack of paths in progress. Both
 * must change in step, also when a load throws. Neither is locked, so calls on one library must
 * not overlap between threads.
 */
#include "engine/data/ContentLibrary.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/DocumentParser.h"
#include "engine/data/internal/JsonDocument.h"
#include "engine/data/ReadContext.h"
#include "engine/data/SceneFile.h"

#include <algorithm>

namespace engine {

namespace {

// Reads a record's fields: records hold values and assets, never scene objects.
class RecordContext final : public ReadContext {
public:
    RecordContext(ContentLibrary& library, std::string file)
        : ReadContext(std::move(file), library.Registry()), _library(library) {}

    // Fail has to leave by throwing, since no value follows it for the caller.
    GameObject* ResolveObject(const std::string&) override {
        Fail("a data record cannot refer to scene objects");
    }
    Component* ResolveComponent(const std::string&, const ComponentQuery&) override {
        Fail("a data record cannot refer to scene objects");
    }
    // A bad request is reported against the record that wrote the path. A ContentError thrown from
    // inside the named file passes through untouched, so it keeps that file's own location.
    AssetHandle ResolveAsset(std::type_index type, const std::string& path, const DataValue&) override {
        std::string error;
        AssetHandle handle = _library.LoadAsset(type, path, error);
        if (!error.empty()) Fail("cannot load \"" + path + "\": " + error);
        return handle;
    }

private:
    ContentLibrary& _library;
};

}  // namespace

ContentLibrary::ContentLibrary(const ComponentRegistry& registry, std::filesystem::path root)
    : _registry(registry), _root(std::move(root)) {}

ContentLibrary::~ContentLibrary() = default;

// Checks the path and the disk but leaves the cache alone, so it also serves files that were never
// loaded as assets.
std::filesystem::path ContentLibrary::ResolveFile(const std::string& path) const {
    std::string error;
    auto file = ContentPaths::Resolve(_root, path, error);
    std::error_code ec;
    if (file && !std::filesystem::is_regular_file(*file, ec)) error = "the file does not exist";
    if (!error.empty()) throw ContentError(path, "", "", path + ": " + error);
    // Resolve sets `error` whenever it returns nothing, so the throw above has already dealt with
    // an empty `file`.
    return *file;
}

std::string ContentLibrary::ReadText(const std::string& path) const {
    std::filesystem::path file = ResolveFile(path);
    std::string text, error;
    if (!ContentPaths::ReadFile(file, text, error)) throw ContentError(path, "", "", path + ": " + error);
    return text;
}

std::shared_ptr<const SceneFile> ContentLibrary::LoadScene(const std::string& path) {
    // The cast relies on LoadAsset having compared the types. Lock gives an owning pointer whether
    // the handle came back strong or, for a scene still loading, weak.
    return std::static_pointer_cast<const SceneFile>(LoadOrThrow(typeid(SceneFile), path).Lock());
}

AssetHandle ContentLibrary::LoadOrThrow(std::type_index type, const std::string& path) {
    std::string error;
    AssetHandle handle = LoadAsset(type, path, error);
    if (!error.empty()) throw ContentError(path, "", "", "cannot load \"" + path + "\": " + error);
    return handle;
}

// Entries in `_loading` are normalised, so the argument must be too: "a/./b.json" matches a load
// of "a/b.json". A path that is refused counts as not loading.
bool ContentLibrary::IsLoading(const std::string& path) const {
    std::string error;
    auto normal = ContentPaths::Normalize(path, error);
    return normal && std::find(_loading.begin(), _loading.end(), *normal) != _loading.end();
}

std::string ContentLibrary::LoadChain() const {
    std::string chain;
    for (const auto& p : _loading) chain += (chain.empty() ? "" : " -> ") + p;
    return chain;
}

// Erasing an entry in mid-load would also make the `_cache.at` call at the end of LoadNew throw.
void ContentLibrary::Clear() {
    // Files still loading stay, so a load in progress finds its own entry.
    for (auto it = _cache.begin(); it != _cache.end();)
        it = it->second.loading ? std::next(it) : _cache.erase(it);
}

// An empty handle and a filled `requestError` go together; callers test the text, which is why it
// is cleared first.
AssetHandle ContentLibrary::LoadAsset(std::type_index type, const std::string& path,
                                      std::string& requestError) {
    requestError.clear();
    auto normal = ContentPaths::Normalize(path, requestError);
    if (!normal) return {};
    AssetHandle handle;
    handle.path = *normal;
    // The key is the path alone, so a file has one type for as long as it is cached: a path held
    // as a Template and then asked for as a SceneFile is refused. A hit doesn't look at the disk,
    // so an edited file is seen only after Clear.
    if (auto it = _cache.find(*normal); it != _cache.end()) {
        if (it->second.type != type) {
            requestError = "it is a " + DataTypeName(it->second.type, _registry) + ", not a " +
                           DataTypeName(type, _registry);
            return {};
        }
        // The entry is flagged when a file, directly or through others, names one that is still
        // being read. A strong handle here could close an ownership cycle that never frees.
        if (it->second.loading)
            handle.weak = it->second.asset;
        else
            handle.strong = it->second.asset;
        return handle;
    }
    handle.strong = LoadNew(type, *normal, requestError);
    if (!handle.strong) return {};
    return handle;
}

// Expects a normalised path that isn't cached. Returns null with `requestError` set for faults of
// the request, and throws for faults in the content.
std::shared_ptr<void> ContentLibrary::LoadNew(std::type_index type, const std::string& path,
                                              std::string& requestError) {
    // Templates, scenes and records are cached before they are parsed, so LoadAsset answers their
    // cycles itself. Only a registered kind gets this far while loading, as it has no instance to
    // share until its resolver returns.
    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        requestError = "it names itself (" + LoadChain() + " -> " + path + ")";
        return nullptr;
    }
    auto file = ContentPaths::Resolve(_root, path, requestError);
    if (!file) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        requestError = "the file does not exist";
        return nullptr;
    }

    const RecordType* record = _registry.FindRecord(type);
    const AssetKind* kind = _registry.FindAssetKind(type);
    bool isDocument = type == typeid(Template) || type == typeid(SceneFile);
    if (!isDocument && !record && !kind) {
        requestError = "no loader reads assets of type " + DataTypeName(type, _registry);
        return nullptr;
    }

    std::string text;
    // A registered kind's resolver reads its own file, which may be binary, so `text` stays empty
    // for it.
    if (!kind && !ContentPaths::ReadFile(*file, text, requestError)) return nullptr;

    // A record's type is checked before the record is made: a record of another type is a wrong request.
    JsonDocument recordDocument;
    if (record) {
        recordDocument.file = path;
        recordDocument.registry = &_registry;
        JsonDocument::Parse(text, recordDocument);
        DataValue root = recordDocument.Root();
        DataValue typeName = root.Find("type");
        // Only a name registered for another record makes this a wrong request. A misspelt or
        // unregistered name goes on to the checks below and is thrown as a fault of the file
        // itself.
        if (root.IsObject() && typeName.IsString() && typeName.AsString() != record->name &&
            (_registry.FindRecord(typeName.AsString()))) {
            requestError = "it is a " + typeName.AsString() + " record, not a " + record->name;
            return nullptr;
        }
    }

    // Stays null for a registered kind, which therefore gets no cache entry yet.
    std::shared_ptr<void> asset;
    if (type == typeid(Template))
        asset = std::make_shared<Template>();
    else if (type == typeid(SceneFile))
        asset = std::make_shared<SceneFile>();
    else if (record)
        asset = record->create();

    // In the cache while loading, so a file that names its own loader gets the same instance.
    if (asset) _cache.emplace(path, Entry{type, asset, true});
    // Pushed before any parsing, so that nested loads see this file in the chain; both ways out
    // below pop it again.
    _loading.push_back(path);
    try {
        if (type == typeid(Template)) {
            auto* t = static_cast<Template*>(asset.get());
            t->Document().file = path;
            t->Document().registry = &_registry;
            DocumentParser(*this).ParseTemplate(*t, text);
        } else if (type == typeid(SceneFile)) {
            auto* s = static_cast<SceneFile*>(asset.get());
            s->Document().file = path;
            s->Document().registry = &_registry;
            DocumentParser(*this).ParseScene(*s, text);
        } else if (record) {
            RecordContext ctx(*this, path);
            DataValue root = recordDocument.Root();
            if (!root.IsObject()) ctx.Fail("expected a record object {\"type\": ..., \"fields\": {...}}");
            // Stray keys are refused rather than skipped, so a misspelt "fields" can't silently
            // leave a record at its defaults.
            for (const std::string& key : root.Keys())
                if (key != "type" && key != "fields") {
                    ctx.PushField(key);
                    ctx.Fail("unknown key (a record holds \"type\" and \"fields\")");
                }
            DataValue typeName = root.Find("type");
            if (!typeName.IsString()) {
                ctx.PushField("type");
                ctx.Fail("expected the record type \"" + record->name + "\", got " + typeName.Describe());
            }
            if (typeName.AsString() != record->name) {
                ctx.PushField("type");
                ctx.Fail("unknown record type \"" + typeName.AsString() + "\"; expected \"" + record->name +
                         "\"");
            }
            record->read(asset.get(), root.Find("fields"), ctx);
        } else {
            // The resolver may load further assets through the library it is given. The entry is
            // added only once it returns an instance, flagged as loading like the others so that
            // one line below finishes them all.
            asset = kind->load(AssetSource{path, *file, *this});
            if (!asset)
                throw ContentError(path, "", "", path + ": the " + kind->name + " could not be loaded");
            _cache.emplace(path, Entry{type, asset, true});
        }
    } catch (...) {
        // Removing the half-read asset lets a later request try again instead of finding it in the
        // cache. Nested files that finished loading stay cached.
        _cache.erase(path);
        _loading.pop_back();
        throw;
    }
    _loading.pop_back();
    // Looked up afresh, because nested loads may have added entries and rehashed the map. From
    // here on, requests get strong handles.
    _cache.at(path).loading = false;
    return asset;
}

}  // namespace engine
