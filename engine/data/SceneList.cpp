/*
 * Parses and checks a JSON list of named scene files, then gives a SceneManager a loader that
 * builds them by index. Load throws on malformed entries, repeated names and unresolvable files,
 * whereas the installed loader turns a ContentError into a log line and a false result. Copies of
 * a SceneList and the loader it installs share one failure record.
 */
#include "engine/data/SceneList.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/internal/JsonDocument.h"
#include "engine/data/SceneFile.h"

namespace engine {

namespace {

// Reads the list's own few keys; it names no objects or assets.
class ListContext final : public ReadContext {
public:
    ListContext(std::string file, const ComponentRegistry& registry)
        : ReadContext(std::move(file), registry) {}
    GameObject* ResolveObject(const std::string&) override { Fail("the scene list names no objects"); }
    Component* ResolveComponent(const std::string&, const ComponentQuery&) override {
        Fail("the scene list names no objects");
    }
    AssetHandle ResolveAsset(std::type_index, const std::string&, const DataValue&) override {
        Fail("the scene list names no assets");
    }
};

}  // namespace

SceneList SceneList::Load(ContentLibrary& library, const std::string& path) {
    JsonDocument document;
    document.file = path;
    document.registry = &library.Registry();
    JsonDocument::Parse(library.ReadText(path), document);
    ListContext ctx(path, library.Registry());
    DataValue top = document.Root();
    // The exact comparison refuses extra top-level keys as well as a missing "scenes".
    if (!top.IsObject() || top.Keys() != std::vector<std::string>{"scenes"})
        ctx.Fail("expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    DataValue scenes = top.Find("scenes");
    // This scope lives until Load returns, so the scopes opened in both loops below nest inside
    // it.
    FieldScope list(ctx, "scenes");
    if (!scenes.IsArray() || scenes.Size() == 0) ctx.Fail("expected a list of at least one scene");

    SceneList out;
    for (size_t i = 0; i < scenes.Size(); ++i) {
        FieldScope at(ctx, i);
        DataValue entry = scenes[i];
        if (!entry.IsObject()) ctx.Fail("expected {\"name\": ..., \"file\": ...}, got " + entry.Describe());
        for (const std::string& key : entry.Keys())
            if (key != "name" && key != "file") {
                FieldScope field(ctx, key);
                ctx.Fail("unknown key (a scene entry holds name, file)");
            }
        DataValue name = entry.Find("name"), file = entry.Find("file");
        if (!name.IsString() || name.AsString().empty())
            ctx.Fail("expected a scene name, got " + name.Describe());
        // Only names must be unique; two entries may point at the same file.
        for (const Entry& e : out._entries)
            if (e.name == name.AsString()) ctx.Fail("the scene name \"" + e.name + "\" is listed twice");
        std::string error;
        // Normalize runs only on a string, so an empty result covers both a wrong type and a
        // refused path. The message below picks between the two.
        auto normal = file.IsString() ? ContentPaths::Normalize(file.AsString(), error) : std::nullopt;
        if (!normal) {
            FieldScope field(ctx, "file");
            ctx.Fail(file.IsString() ? error : "expected a scene file path, got " + file.Describe());
        }
        out._entries.push_back({name.AsString(), *normal});
    }
    // A missing scene file is named here, where the list names it, rather than at its first load.
    for (size_t i = 0; i < out._entries.size(); ++i) {
        const Entry& e = out._entries[i];
        try {
            library.ResolveFile(e.file);
        } catch (const ContentError& error) {
            FieldScope at(ctx, i);
            FieldScope field(ctx, "file");
            std::string why = error.what();
            if (why.rfind(e.file + ": ", 0) == 0) why = why.substr(e.file.size() + 2);
            ctx.Fail("the scene \"" + e.name + "\" names \"" + e.file + "\": " + why);
        }
    }
    return out;
}

void SceneList::Preload(ContentLibrary& library) const {
    for (const Entry& e : _entries) library.LoadScene(e.file);
}

// The loader holds its own copy of the entries and shares ownership of the state, so it does not
// need this SceneList to stay alive. Only the library is captured by reference.
void SceneList::Install(SceneManager& manager, ContentLibrary& library) const {
    std::vector<std::string> names;
    for (const Entry& e : _entries) names.push_back(e.name);
    manager.SetLoader(
        [entries = _entries, state = _state, &library](int buildIndex, Scene&) {
            try {
                library.LoadScene(entries.at(buildIndex).file)->Build();
                return true;
            } catch (const ContentError& e) {
                // FailedLoads and LastError read this same record through the SceneList.
                ++state->failures;
                state->lastError = e.what();
                Log::Error("Scene {} (\"{}\") not loaded: {}", buildIndex, entries.at(buildIndex).name,
                           e.what());
                return false;
            }
        },
        std::move(names));
}

}  // namespace engine
