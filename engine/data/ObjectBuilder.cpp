/*
 * Builds objects in the current world from scene and template descriptions or from a live tree, in
 * two passes. The first creates objects, components and hierarchy and queues the field values;
 * Finish is the second and writes them, once the objects they may refer to exist. Each built scene
 * and each template instance gets its own Scope, in which the paths in its values are looked up,
 * while clones use a map from original to copy. Callers run a build or clone method and then
 * Finish, or Abandon to destroy what was made. Source documents and originals must live until
 * Finish.
 */
#include "engine/data/ObjectBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/internal/JsonDocument.h"
#include "engine/data/ObjectEntry.h"
#include "engine/data/ReadContext.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"

namespace engine {

namespace {

// The same walk the file check made over the descriptions, now over the objects built from them (whose
// names are still the described ones: nothing has run on them yet).
GameObject* FindLive(const ObjectBuilder::Scope& scope, const std::string& path) {
    // A template scope starts below its root, which "." names; a scene scope has no root and
    // starts at its top objects. "Arm/Hand" takes the first Arm on that level, then the first Hand
    // among its children.
    if (scope.root && path == ".") return scope.root;
    std::vector<GameObject*> level;
    if (scope.root) {
        for (Transform* c : scope.root->GetTransform().Children()) level.push_back(&c->GetGameObject());
    } else {
        level = scope.tops;
    }
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (GameObject* g : level)
            if (g->Name() == name) {
                next = g;
                break;
            }
        if (!next || slash == std::string::npos) return next;
        level.clear();
        for (Transform* c : next->GetTransform().Children()) level.push_back(&c->GetGameObject());
        start = slash + 1;
    }
}

class LiveContext final : public ReadContext {
public:
    explicit LiveContext(const ObjectBuilder::Scope& scope)
        : ReadContext(scope.document->file, *scope.document->registry), _scope(scope) {}

    GameObject* ResolveObject(const std::string& path) override {
        GameObject* g = FindLive(_scope, path);
        if (!g) Fail("no object \"" + path + "\" was built");
        return g;
    }

    Component* ResolveComponent(const std::string& path, const ComponentQuery& query) override {
        Component* c = query.find(*ResolveObject(path));
        if (!c) Fail("the object \"" + path + "\" has no " + NameOf(query.type) + " component");
        return c;
    }

    AssetHandle ResolveAsset(std::type_index, const std::string& path, const DataValue& at) override {
        // Found by the identity of the value in the document; the path serves only the message.
        auto it = _scope.document->assets.find(at.Identity());
        if (it == _scope.document->assets.end())
            Fail("the asset \"" + path + "\" was not loaded with the file");
        // Only this copy of the handle is made strong; the document's entry stays as it was.
        AssetHandle handle = it->second;
        handle.strong = handle.Lock();  // live objects may hold what their file could only name weakly
        return handle;
    }

private:
    const ObjectBuilder::Scope& _scope;
};

// Only switches off: with true, or for a component that is not a Behaviour, nothing changes.
void SetEnabled(Component& component, bool enabled) {
    if (auto* b = dynamic_cast<Behaviour*>(&component); b && !enabled) b->SetEnabled(false);
}

std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->Name() + "/" + path;
    return path;
}

}  // namespace

// Pending reads and running Build calls keep these pointers while nested instances add more
// scopes, so _scopes must not move its elements when it grows.
ObjectBuilder::Scope* ObjectBuilder::NewScope(const JsonDocument& document) {
    _scopes.emplace_back();
    _scopes.back().document = &document;
    return &_scopes.back();
}

GameObject* ObjectBuilder::BuildTemplate(const Template& source, Transform* parent) {
    Scope* scope = NewScope(source.Document());
    GameObject* root = Build(source.Root(), parent, scope);
    // Setting the root after the build is early enough, because this scope is not searched before
    // Finish.
    scope->root = root;
    return root;
}

std::vector<GameObject*> ObjectBuilder::BuildScene(const SceneFile& source) {
    Scope* scope = NewScope(source.Document());
    for (const ObjectEntry& spec : source.Objects()) scope->tops.push_back(Build(spec, nullptr, scope));
    return scope->tops;
}

GameObject* ObjectBuilder::Build(const ObjectEntry& spec, Transform* parent, Scope* scope) {
    GameObject* g;
    if (spec.instanceOf) {
        const Template& source = *spec.instanceOf;
        Scope* inner = NewScope(source.Document());
        // The template's own reads are queued inside this call, ahead of the overrides below, so
        // Finish applies the overrides on top. Paths in the template's values start at its root,
        // so renaming the root does not disturb them.
        g = Build(source.Root(), parent, inner);
        inner->root = g;
        g->SetName(spec.name);
        if (spec.layer) g->SetLayer(*spec.layer);
        if (spec.tag) g->SetTag(*spec.tag);
    } else {
        g = World::Current().CreateObject(spec.name, parent);
        // Recorded at once, so that Abandon can still destroy the object when a later step throws.
        _made.emplace_back(g);
        g->SetLayer(spec.layer.value_or(0));
        g->SetTag(spec.tag.value_or("Untagged"));
    }
    Transform& t = g->GetTransform();
    if (spec.position) t.SetLocalPosition(*spec.position);
    if (spec.rotation) t.SetLocalEulerAngles(*spec.rotation);
    if (spec.scale) t.SetLocalScale(*spec.scale);

    for (const ComponentSpec& c : spec.components)
        AddComponent(*g, *c.type, c.enabled, c.fields, scope, spec.path);
    for (const ObjectEntry& child : spec.children) Build(child, &t, scope);

    for (const OverrideSpec& o : spec.overrides) {
        // Override paths start at the instance itself, so a temporary scope rooted there does the
        // search.
        Scope within;
        within.root = g;
        GameObject* target = FindLive(within, o.objectPath);
        Component* found = nullptr;
        if (target)
            for (const auto& c : target->Components())
                if (std::type_index(typeid(*c)) == o.type->type) {
                    found = c.get();
                    break;
                }
        if (!found)
            throw ContentError(scope->document->file, spec.path, "overrides",
                               scope->document->file + ": object '" + spec.path + "': no " + o.type->name +
                                   " component at \"" + o.objectPath + "\" to override");
        // Queued with the outer scope, because references in an override are looked up in the file
        // that holds it, not in the template. For instance Room/Door and path Hinge, errors name
        // Room/Door/Hinge.
        _reads.push_back({Ref<Component>(found), o.type, o.fields, scope,
                          o.objectPath == "." ? spec.path : spec.path + "/" + o.objectPath});
    }

    // An instance without a setting of its own keeps the active state its template gave it.
    if (spec.instanceOf) {
        if (spec.activeSet) g->SetActive(*spec.activeSet);
    } else if (!spec.active) {
        g->SetActive(false);
    }
    return g;
}

void ObjectBuilder::AddComponent(GameObject& object, const ComponentType& type, bool enabled,
                                 DataValue fields, Scope* scope, const std::string& path) {
    Component* c = object.AddComponent(type.create(), type.callbackMask);
    SetEnabled(*c, enabled);
    // Without fields no read is queued, and the component keeps the values create() gave it.
    if (!fields.IsAbsent()) _reads.push_back({Ref<Component>(c), &type, fields, scope, path});
}

GameObject* ObjectBuilder::Clone(const GameObject& original, Transform* parent,
                                 const ComponentRegistry& registry) {
    // Everything is checked first, so nothing is made for a tree that cannot be copied.
    std::vector<const GameObject*> stack{&original};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        // Starts at 1 here and in CloneTree: slot 0 is the transform, which CloneTree copies by
        // hand.
        for (size_t i = 1; i < g->Components().size(); ++i) {
            const Component& c = *g->Components()[i];
            if (!registry.FindComponent(typeid(c))) {
                std::string path = PathOf(*g);
                throw ContentError("", path, "",
                                   "cannot copy '" + path + "': its component " +
                                       DataTypeName(typeid(c), registry) +
                                       " is not a registered component type");
            }
        }
        for (Transform* child : g->GetTransform().Children()) stack.push_back(&child->GetGameObject());
    }
    return CloneTree(original, parent, registry);
}

GameObject* ObjectBuilder::CloneTree(const GameObject& original, Transform* parent,
                                     const ComponentRegistry& registry) {
    GameObject* g = World::Current().CreateObject(original.Name(), parent);
    _made.emplace_back(g);
    g->SetTag(original.Tag());
    g->SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    Transform& to = g->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Object and transform are both mapped, since a field may refer to either. The map covers the
    // whole tree only after the last child is made, so field copies wait for Finish.
    _map.Add(&original, g);
    _map.Add(&from, &to);
    for (size_t i = 1; i < original.Components().size(); ++i) {
        const Component& c = *original.Components()[i];
        // Not tested for null: Clone has already found the type of each component in the tree
        // registered.
        const ComponentType* type = registry.FindComponent(typeid(c));
        Component* copy = g->AddComponent(type->create(), type->callbackMask);
        if (auto* b = dynamic_cast<const Behaviour*>(&c)) SetEnabled(*copy, b->Enabled());
        _map.Add(&c, copy);
        _copies.push_back({&c, Ref<Component>(copy), type});
    }
    for (Transform* child : from.Children()) CloneTree(child->GetGameObject(), &to, registry);
    if (!original.ActiveSelf()) g->SetActive(false);
    return g;
}

// Reads run in the order they were queued, so a later one wins on the same field. _made is not
// cleared here, so Abandon can still remove the objects after this has run or thrown.
void ObjectBuilder::Finish() {
    for (const PendingRead& r : _reads) {
        // The component may be gone since it was queued; its values are then dropped.
        Component* c = r.component.Get();
        if (!c) continue;
        LiveContext ctx(*r.scope);
        ctx.SetObjectPath(r.objectPath);
        ctx.SetComponent(r.type->name);
        r.type->read(*c, r.fields, ctx);
    }
    for (const PendingCopy& p : _copies)
        if (Component* to = p.to.Get()) p.type->copy(*p.from, *to, _map);
    _reads.clear();
    _copies.clear();
}

void ObjectBuilder::Abandon() {
    // Children are listed as well as roots, and a ref may be empty by the time it is reached, so
    // each is checked.
    for (auto& ref : _made)
        if (GameObject* g = ref.Get()) {
            g->SetActive(false);
            World::Current().Destroy(g);
        }
    _made.clear();
}

}  // namespace engine
