/*
 * Turns a parsed document into ObjectEntry trees in one pass and checks them in a second. The
 * first pass reads the structure, finds component types and loads nested templates; the second
 * checks field values, override targets and placement. They are separate because a reference may
 * name an object that comes later in the file, so paths can be looked up only once the whole tree
 * is stored. Both passes share one context that holds the current object, component and field for
 * messages, which is why it is reset before each new part is read. Mistakes go to its Fail, and
 * the code after a Fail counts on it not returning.
 */
#include "engine/data/DocumentParser.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/internal/JsonDocument.h"
#include "engine/core/Layers.h"
#include "engine/data/ObjectEntry.h"
#include "engine/data/PlacementCheck.h"
#include "engine/data/ReadContext.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"

#include <algorithm>
#include <initializer_list>

namespace engine {

namespace {

// Bounds the recursion of ParseObject. A root has depth 0, so 128 levels below it are accepted and
// the next one fails.
constexpr int kMaxDepth = 128;

// The starting point for object paths. FindSpec needs one of the two set, and root wins if both
// are. The pointers are borrowed, so the entries must stay where they are while the scope is in
// use.
struct SpecScope {
    const ObjectEntry* root = nullptr;               // a template: paths start below its root
    const std::vector<ObjectEntry>* tops = nullptr;  // a scene: paths start at its top-level objects
};

// For messages: entries A and B give "A", "B", with the quotes.
std::string NamesOf(const std::vector<const ObjectEntry*>& level) {
    std::string names;
    for (const ObjectEntry* s : level) names += (names.empty() ? "\"" : ", \"") + s->name + "\"";
    return names.empty() ? "no objects" : names;
}

// Walks the path step by step, searching just the level below the last match. For "Canvas/Safe
// Area" in a scene, Canvas is looked up among the top-level objects, then Safe Area among the
// children of Canvas. An empty path, an empty step, no match and several matches all fail, so the
// result is never null.
const ObjectEntry* FindSpec(const SpecScope& scope, const std::string& path, ReadContext& ctx) {
    if (path.empty()) ctx.Fail("an empty object path; write null for no object");
    if (scope.root && path == ".") return scope.root;
    std::vector<const ObjectEntry*> level;
    if (scope.root)
        level = ExpandedChildren(*scope.root);
    else
        for (const auto& top : *scope.tops) level.push_back(&top);
    const ObjectEntry* current = nullptr;
    std::string walked;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Catches "/Body", "Body//Hand" and "Body/": a slash at the end leaves an empty last step.
        if (name.empty()) ctx.Fail("the object path \"" + path + "\" has an empty step");
        std::vector<const ObjectEntry*> matches;
        for (const ObjectEntry* s : level)
            if (s->name == name) matches.push_back(s);
        // walked holds the steps matched so far, so the message can say where the search stopped
        // and what is there.
        std::string under =
            walked.empty() ? (scope.root ? "the root" : "the top level") : "\"" + walked + "\"";
        if (matches.empty())
            ctx.Fail("no object \"" + path + "\" in this file (" + under + " holds " + NamesOf(level) + ")");
        // ParseObject accepts siblings that share a name; this becomes an error when a path has to
        // choose between them.
        if (matches.size() > 1)
            ctx.Fail("the object path \"" + path + "\" is ambiguous: " + under + " holds " +
                     std::to_string(matches.size()) + " objects named \"" + name + "\"");
        current = matches.front();
        walked += (walked.empty() ? "" : "/") + name;
        if (slash == std::string::npos) return current;
        level = ExpandedChildren(*current);
        start = slash + 1;
    }
}

// Checks a file's values against the file's own objects, and resolves the assets they name.
class CheckContext final : public ReadContext {
public:
    CheckContext(ContentLibrary& library, JsonDocument& document)
        : ReadContext(document.file, library.Registry()), _library(library), _document(document) {}

    // Until this is called both scope pointers are null, so no object path may be resolved while
    // entries are still being parsed.
    void SetScope(SpecScope scope) { _scope = scope; }
    const SpecScope& Scope() const { return _scope; }

    // Nothing is built during a check, so there is no object to return. The call is made for the
    // failures FindSpec raises on a bad path.
    GameObject* ResolveObject(const std::string& path) override {
        FindSpec(_scope, path, *this);
        return nullptr;
    }

    Component* ResolveComponent(const std::string& path, const ComponentQuery& query) override {
        const ObjectEntry* target = FindSpec(_scope, path, *this);
        // A Transform is not listed among an object's components, so a query that accepts one is
        // met by any object that the path finds. The name list below starts with Transform for the
        // same reason.
        if (query.acceptsTransform) return nullptr;
        std::string names = "Transform";
        for (const ComponentSpec* c : ExpandedComponents(*target)) {
            if (query.acceptsType(*c->type)) return nullptr;
            names += ", " + c->type->name;
        }
        // Reached when no component matched; Fail ends the call, so no return follows.
        Fail("the object \"" + path + "\" has no " + NameOf(query.type) + " component (it has " + names +
             ")");
    }

    AssetHandle ResolveAsset(std::type_index type, const std::string& path, const DataValue& at) override {
        std::string error;
        AssetHandle handle = _library.LoadAsset(type, path, error);
        if (!error.empty()) Fail("cannot load \"" + path + "\": " + error);
        // Keyed by the address of the value that named the asset, so two fields with the same path
        // get an entry each.
        _document.assets[at.Identity()] = handle;
        return handle;
    }

    ContentLibrary& Library() { return _library; }

private:
    ContentLibrary& _library;
    JsonDocument& _document;
    SpecScope _scope;
};

// Runs both passes for one file, in a fixed order: ParseObject for the whole tree, store the
// result, SetScope on the context, then CheckTree. Calling CheckTree before SetScope would look up
// paths with no starting point.
class Parser {
public:
    Parser(ContentLibrary& library, JsonDocument& document) : _library(library), _ctx(library, document) {}

    CheckContext& Context() { return _ctx; }

    void Expect(const DataValue& top, std::initializer_list<const char*> keys, const char* form) {
        // Tested before the keys, because Keys is empty for anything but an object and a top-level
        // list would pass CheckKeys.
        if (!top.IsObject()) _ctx.Fail(std::string("expected ") + form + ", got " + top.Describe());
        CheckKeys(top, keys, form);
    }

    // Reads one entry and then its children, depth first, and stops at the first mistake. Field
    // values are kept as views into the document and are not checked until CheckTree.
    ObjectEntry ParseObject(const DataValue& v, const std::string& parentPath, int depth) {
        // The context still holds what the previous entry left. Until this entry's own name is
        // known, messages point at its parent.
        _ctx.SetObjectPath(parentPath);
        _ctx.SetComponent("");
        _ctx.ClearFields();
        if (depth > kMaxDepth) _ctx.Fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
        if (!v.IsObject()) _ctx.Fail("expected an object entry, got " + v.Describe());

        ObjectEntry spec;
        DataValue templatePath = v.Find("template");
        // Presence of the key decides, not its value: "template": null still counts as an
        // instance, and then fails in ReadInstanceOf because it is not text.
        bool instance = !templatePath.IsAbsent();
        // Messages about the entry's own keys already name the object, when it has a readable name.
        if (DataValue n = v.Find("name"); n.IsString() && !n.AsString().empty())
            _ctx.SetObjectPath(parentPath.empty() ? n.AsString() : parentPath + "/" + n.AsString());
        if (instance)
            CheckKeys(v,
                      {"template", "name", "active", "layer", "tag", "transform", "components", "children",
                       "overrides"},
                      "a template instance");
        else
            CheckKeys(v, {"name", "active", "layer", "tag", "transform", "components", "children"},
                      "an object");

        DataValue name = v.Find("name");
        // An instance may leave its name out, but a name that is given must be non-empty text in
        // both forms.
        if (!name.IsAbsent()) {
            if (!name.IsString() || name.AsString().empty())
                FailAt("name", "expected a name, got " + name.Describe());
            spec.name = name.AsString();
        } else if (!instance) {
            _ctx.Fail("an object needs a \"name\"");
        }
        if (instance) {
            // Loaded before the path is built, since an unnamed instance takes its template's
            // name: under Canvas, a template whose Name() is Enemy gives the path Canvas/Enemy.
            ReadInstanceOf(templatePath, spec);
            if (spec.name.empty()) spec.name = spec.instanceOf->Name();
        }
        spec.path = parentPath.empty() ? spec.name : parentPath + "/" + spec.name;
        _ctx.SetObjectPath(spec.path);

        if (DataValue active = v.Find("active"); !active.IsAbsent()) {
            if (!active.IsBool()) FailAt("active", "expected true or false, got " + active.Describe());
            spec.active = active.AsBool();
            spec.activeSet = spec.active;
        }
        if (DataValue layer = v.Find("layer"); !layer.IsAbsent()) spec.layer = ReadLayer(layer);
        if (DataValue tag = v.Find("tag"); !tag.IsAbsent()) {
            if (!tag.IsString() || tag.AsString().empty())
                FailAt("tag", "expected a tag, got " + tag.Describe());
            spec.tag = tag.AsString();
        }
        if (DataValue transform = v.Find("transform"); !transform.IsAbsent()) ReadTransform(transform, spec);

        if (DataValue components = v.Find("components"); !components.IsAbsent()) {
            if (!components.IsArray()) FailAt("components", "expected a list, got " + components.Describe());
            for (size_t i = 0; i < components.Size(); ++i)
                spec.components.push_back(ReadComponent(components[i], i));
        }
        // Only an instance gets here with overrides, as CheckKeys has refused the key for a plain
        // object.
        if (DataValue overrides = v.Find("overrides"); !overrides.IsAbsent()) {
            if (!overrides.IsArray()) FailAt("overrides", "expected a list, got " + overrides.Describe());
            for (size_t i = 0; i < overrides.Size(); ++i)
                spec.overrides.push_back(ReadOverride(overrides[i], i));
        }
        if (DataValue children = v.Find("children"); !children.IsAbsent()) {
            if (!children.IsArray()) FailAt("children", "expected a list, got " + children.Describe());
            for (size_t i = 0; i < children.Size(); ++i) {
                spec.children.push_back(ParseObject(children[i], spec.path, depth + 1));
                // Parsing the child left the child's path in the context, so this object's path is
                // put back.
                _ctx.SetObjectPath(spec.path);
            }
        }
        return spec;
    }

    // Field values and overrides, once every object of the file is known.
    void CheckTree(const ObjectEntry& spec) {
        for (const ComponentSpec& c : spec.components) {
            _ctx.SetObjectPath(spec.path);
            _ctx.SetComponent(c.type->name);
            _ctx.ClearFields();
            // References met here go to CheckContext, which looks them up from the scope of the
            // whole file.
            c.type->check(c.fields, _ctx);
            // A component written in the file has one source of values, and its paths start at the
            // file's scope.
            CheckPlacement(*c.type, spec, {{c.fields, _ctx.Scope()}});
        }
        for (const OverrideSpec& o : spec.overrides) {
            // The path shown in messages: "." on the instance Guard gives Guard, and "Body" gives
            // Guard/Body.
            std::string where = o.objectPath == "." ? spec.path : spec.path + "/" + o.objectPath;
            _ctx.SetObjectPath(spec.path);
            _ctx.SetComponent("");
            _ctx.ClearFields();
            // A wrong target path is a mistake in the instance's override list, so the message
            // points there. The context moves to the target object once it has been found.
            _ctx.PushField("overrides");
            // The target path starts at the instance itself, while references inside the
            // override's fields start at the file's scope.
            const ObjectEntry* target = FindSpec(SpecScope{&spec, nullptr}, o.objectPath, _ctx);
            auto components = ExpandedComponents(*target);
            bool found = std::any_of(components.begin(), components.end(),
                                     [&](const ComponentSpec* c) { return c->type == o.type; });
            if (!found)
                _ctx.Fail("the instance has no " + o.type->name + " component at \"" + o.objectPath + "\"");
            _ctx.SetObjectPath(where);
            _ctx.SetComponent(o.type->name);
            _ctx.ClearFields();
            o.type->check(o.fields, _ctx);
            // Fields the override leaves out keep the template's, whose paths start at the instance.
            std::vector<std::pair<DataValue, SpecScope>> sources{{o.fields, _ctx.Scope()}};
            // The override's own values stay first in the list. The first component of the same
            // type follows as the second source, and further ones of that type are not used.
            for (const ComponentSpec* c : components)
                if (c->type == o.type) {
                    sources.emplace_back(c->fields, SpecScope{&spec, nullptr});
                    break;
                }
            CheckPlacement(*o.type, *target, sources);
        }
        // Walks the children written in this file; ParseObject does not copy a template's own
        // children into this list.
        for (const ObjectEntry& child : spec.children) CheckTree(child);
    }

private:
    // Runs the type's placement rule, if it has one. Each entry of given pairs field values with
    // the scope their reference paths start from, and the order is kept: for an override, its own
    // values and then the template's.
    void CheckPlacement(const ComponentType& type, const ObjectEntry& at,
                        const std::vector<std::pair<DataValue, SpecScope>>& given) {
        if (!type.checkPlacement) return;
        std::vector<PlacementCheck::Source> sources;
        // The scope is copied into each lambda, so every source looks up paths from its own
        // starting point when the rule asks for an object.
        for (const auto& [fields, scope] : given)
            sources.push_back({fields, [this, scope](const std::string& path) -> std::optional<PlacedObject> {
                                   return PlacedObject(*FindSpec(scope, path, _ctx));
                               }});
        std::vector<PlacedObject> file;
        // The rule also gets the file's top objects: the single root of a template, or all
        // top-level objects of a scene.
        if (const SpecScope& scope = _ctx.Scope(); scope.root)
            file.emplace_back(*scope.root);
        else if (scope.tops)
            for (const ObjectEntry& top : *scope.tops) file.emplace_back(top);
        PlacementCheck check(_ctx, PlacedObject(at), std::move(sources), std::move(file), _ctx.Library().Root());
        type.checkPlacement(check);
    }

    // Replaces the current field path with this one key, so the message points at the key of the
    // current object.
    [[noreturn]] void FailAt(const char* key, const std::string& message) {
        _ctx.ClearFields();
        _ctx.PushField(key);
        _ctx.Fail(message);
    }

    // Stops at the first key that is not in the list, so a misspelt key is reported and not
    // silently ignored: "layr" on an object fails with the keys an object may hold.
    void CheckKeys(const DataValue& v, std::initializer_list<const char*> keys, const char* form) {
        for (const std::string& key : v.Keys()) {
            if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) != keys.end())
                continue;
            std::string known;
            for (const char* k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
            FailAt(key.c_str(), std::string("unknown key (") + form + " holds " + known + ")");
        }
    }

    void ReadInstanceOf(const DataValue& value, ObjectEntry& spec) {
        if (!value.IsString()) FailAt("template", "expected a template path, got " + value.Describe());
        const std::string& path = value.AsString();
        // A template that contains itself, directly or through another, is still loading when the
        // inner entry is read. If A holds B and B holds A, the entry inside B fails here, before
        // LoadAsset is asked for A again.
        if (_library.IsLoading(path))
            FailAt("template", "the template contains itself (" + _library.LoadChain() + " -> " + path + ")");
        std::string error;
        AssetHandle handle = _library.LoadAsset(typeid(Template), path, error);
        if (!error.empty()) FailAt("template", "cannot load \"" + path + "\": " + error);
        // The asset was requested as a Template, which is what makes the static cast valid. The
        // entry then shares ownership, so the template stays alive with it.
        spec.instanceOf = std::static_pointer_cast<const Template>(handle.Lock());
    }

    int ReadLayer(const DataValue& value) {
        if (value.IsString()) {
            int layer = Layers::NameToLayer(value.AsString());
            // A negative result means no layer has this name. The message lists the layers that do
            // have one, skipping unnamed slots.
            if (layer < 0) {
                std::string names;
                for (int i = 0; i < Layers::kCount; ++i)
                    if (!Layers::LayerToName(i).empty())
                        names += (names.empty() ? "" : ", ") + Layers::LayerToName(i);
                FailAt("layer", "unknown layer \"" + value.AsString() + "\" (layers: " + names + ")");
            }
            return layer;
        }
        // A whole float such as 5.0 is accepted like 5. The range is tested on the 64-bit value,
        // before the cast to int could cut it.
        if (!value.IsInteger() || value.AsInteger() < 0 || value.AsInteger() >= Layers::kCount)
            FailAt("layer", "expected a layer name or a number 0..31, got " + value.Describe());
        return static_cast<int>(value.AsInteger());
    }

    // Sets just the parts the file gives: {"position": [1, 2, 3]} leaves rotation and scale empty,
    // which is not the same as zero.
    void ReadTransform(const DataValue& value, ObjectEntry& spec) {
        _ctx.ClearFields();
        FieldScope at(_ctx, "transform");
        if (!value.IsObject())
            _ctx.Fail("expected {\"position\", \"rotation\", \"scale\"}, got " + value.Describe());
        for (const std::string& key : value.Keys()) {
            FieldScope field(_ctx, key);
            std::optional<Vector3>* slot = key == "position"   ? &spec.position
                                           : key == "rotation" ? &spec.rotation
                                           : key == "scale"    ? &spec.scale
                                                               : nullptr;
            if (!slot) _ctx.Fail("unknown key (a transform holds position, rotation, scale)");
            // The slot is an optional that may still be empty, so the codec writes to a local
            // first. Rotation is kept as the three numbers from the file, not as a quaternion.
            Vector3 v;
            FieldCodec<Vector3>::Read(value.Find(key), v, _ctx);
            *slot = v;
        }
    }

    const ComponentType* ReadType(const DataValue& type) {
        FieldScope at(_ctx, "type");
        // Covers a missing "type" too: Find gives an absent value, which is not text and is
        // described as "nothing".
        if (!type.IsString()) _ctx.Fail("expected a component type name, got " + type.Describe());
        const ComponentType* t = _ctx.Registry().FindComponent(type.AsString());
        if (!t) _ctx.Fail("unknown component type \"" + type.AsString() + "\"");
        return t;
    }

    ComponentSpec ReadComponent(const DataValue& v, size_t index) {
        _ctx.ClearFields();
        FieldScope list(_ctx, "components");
        FieldScope at(_ctx, index);
        if (!v.IsObject()) _ctx.Fail("expected {\"type\": ..., \"fields\": {...}}, got " + v.Describe());
        // Checked before the values are read, so a misplaced field value directly in the entry is
        // refused instead of being lost.
        CheckKeys(v, {"type", "enabled", "fields"}, "a component entry");
        ComponentSpec c;
        c.type = ReadType(v.Find("type"));
        if (DataValue enabled = v.Find("enabled"); !enabled.IsAbsent()) {
            if (!enabled.IsBool())
                _ctx.Fail("\"enabled\": expected true or false, got " + enabled.Describe());
            c.enabled = enabled.AsBool();
        }
        // Leaving "fields" out is allowed and keeps an absent view; an explicit null is present
        // but not an object, so it fails.
        c.fields = v.Find("fields");
        if (!c.fields.IsAbsent() && !c.fields.IsObject())
            _ctx.Fail("\"fields\": expected an object of field values, got " + c.fields.Describe());
        return c;
    }

    OverrideSpec ReadOverride(const DataValue& v, size_t index) {
        _ctx.ClearFields();
        FieldScope list(_ctx, "overrides");
        FieldScope at(_ctx, index);
        if (!v.IsObject())
            _ctx.Fail("expected {\"object\": ..., \"type\": ..., \"fields\": {...}}, got " + v.Describe());
        CheckKeys(v, {"object", "type", "fields"}, "an override");
        OverrideSpec o;
        // Without an "object" key the override changes the root of the instance.
        o.objectPath = ".";
        if (DataValue object = v.Find("object"); !object.IsAbsent()) {
            if (!object.IsString() || object.AsString().empty())
                _ctx.Fail("\"object\": expected a path inside the instance, got " + object.Describe());
            o.objectPath = object.AsString();
        }
        o.type = ReadType(v.Find("type"));
        o.fields = v.Find("fields");
        // Required here, unlike in a component entry: an absent value is not an object either, so
        // it fails. An empty object passes.
        if (!o.fields.IsObject())
            _ctx.Fail("\"fields\": expected an object of field values, got " + o.fields.Describe());
        return o;
    }

    ContentLibrary& _library;
    CheckContext _ctx;
};

}  // namespace

void DocumentParser::ParseTemplate(Template& into, const std::string& text) {
    JsonDocument& document = into.Document();
    JsonDocument::Parse(text, document);
    Parser parser(_library, document);
    DataValue top = document.Root();
    parser.Expect(top, {"root"}, "a template {\"root\": {...}}");
    DataValue root = top.Find("root");
    // A null root gets past this test and is refused by ParseObject, as it is not an object.
    if (root.IsAbsent()) parser.Context().Fail("a template needs a \"root\" object");
    // Stored before the scope is set, because the scope keeps a pointer to the stored root and
    // CheckTree follows it.
    into.SetRoot(parser.ParseObject(root, "", 0));
    parser.Context().SetScope(SpecScope{&into.Root(), nullptr});
    parser.CheckTree(into.Root());
}

void DocumentParser::ParseScene(SceneFile& into, const std::string& text) {
    JsonDocument& document = into.Document();
    JsonDocument::Parse(text, document);
    Parser parser(_library, document);
    DataValue top = document.Root();
    parser.Expect(top, {"objects"}, "a scene {\"objects\": [...]}");
    DataValue objects = top.Find("objects");
    // A missing key and a value of the wrong type both end here. An empty list is valid and gives
    // a scene without objects.
    if (!objects.IsArray()) {
        parser.Context().PushField("objects");
        parser.Context().Fail("expected a list of objects, got " + objects.Describe());
    }
    std::vector<ObjectEntry> specs;
    // All objects are parsed before any is checked, so the first may refer to the last.
    for (size_t i = 0; i < objects.Size(); ++i) specs.push_back(parser.ParseObject(objects[i], "", 0));
    into.SetObjects(std::move(specs));
    // Points at the vector inside the scene file, not at specs, whose contents have just been
    // moved away.
    parser.Context().SetScope(SpecScope{nullptr, &into.Objects()});
    for (const ObjectEntry& spec : into.Objects()) parser.CheckTree(spec);
}

}  // namespace engine
