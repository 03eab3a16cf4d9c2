/*
 * Runs the game: Step advances the clock and then takes the subsystems, behaviours, routines,
 * destroys and scene loads through one frame in a fixed order. The World holds an active scene,
 * which a load replaces, and a persistent one, which a load leaves alone. Behaviours from both sit
 * in one flat list that the per-frame callbacks walk. Callbacks may create, switch off or destroy
 * objects at any point, so Destroy only queues, removed behaviours leave a null in the list until
 * the frame's end, and walks that must outlast a callback keep Refs. Main thread only, like the
 * object table.
 */
#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// The World that Current returns. Each World remembers the one before it and puts it back when it
// ends.
World* g_world = nullptr;

// Lists a parent before its children. EndConstruction relies on this to wake parents first, and
// DestroyNow walks the list backwards to free children first.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.GetTransform().Children()) CollectTree(c->GetGameObject(), out);
}

}  // namespace

// Build index -1 marks both scenes as not coming from the scene list. Resetting Time means that a
// time scale set earlier does not carry over into a new World.
World::World() : _previous(g_world) {
    g_world = this;
    Time::Reset();
    _active = std::make_unique<Scene>("Untitled", -1);
    _persistent = std::make_unique<Scene>("Persistent", -1);
    Application::isPlaying = true;
    Application::quitRequested = false;
}

World::~World() {
    // Scenes go first, while this World is still current and its subsystems exist, because destroy
    // callbacks may call Current and the subsystems are told about each unload.
    UnloadScene(*_active);
    UnloadScene(*_persistent);
    FlushDestroys();
    _scheduler.StopAll();
    _subsystems.clear();
    Application::isPlaying = false;
    if (g_world == this) g_world = _previous;
}

// Ends the process when there is no World, so callers need no null test. TryCurrent is for code
// that may run without one.
World& World::Current() {
    if (!g_world) {
        Log::Error("No World is running");
        std::terminate();
    }
    return *g_world;
}

World* World::TryCurrent() { return g_world; }

std::unordered_map<std::type_index, int>& World::ExecutionOrders() {
    // Built on first use, so orders can be registered during static initialisation.
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}

int World::ExecutionOrderOf(const Behaviour& behaviour) {
    auto& orders = ExecutionOrders();
    // typeid looks at the object's actual class, so a derived behaviour does not pick up an order
    // registered for its base. Unregistered classes count as 0.
    auto it = orders.find(std::type_index(typeid(behaviour)));
    return it == orders.end() ? 0 : it->second;
}

// ---- objects and hierarchy ----

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    // A child joins its parent's scene, so one made under a persistent object is persistent too.
    // Only a root goes to the active scene.
    Scene& scene = parent ? *parent->GetGameObject()._scene : *_active;
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* object = owned.get();
    object->_scene = &scene;
    // Inside a BeginConstruction bracket the object is marked, which holds back Awake and OnEnable
    // until EndConstruction.
    object->_underConstruction = _constructionDepth > 0;
    scene._objects.push_back(std::move(owned));
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->_gameObject = object;
    object->_transform = transform.get();
    ComponentLookup::NoteAttached(*transform);
    object->_components.push_back(std::move(transform));
    if (parent) {
        parent->_children.push_back(object->_transform);
        object->_transform->_parent = parent;
        object->_activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
    } else {
        scene._roots.push_back(object);
        object->_activeInHierarchy = true;
    }
    return object;
}

// On an active object outside construction, Awake and OnEnable have already run when this returns.
// The object's mask is the union of its behaviours' masks, and DestroyComponentNow rebuilds it
// when one leaves.
void World::Attach(GameObject& object, std::unique_ptr<Component> component, uint32_t callbackMask) {
    component->_gameObject = &object;
    Component* raw = component.get();
    ComponentLookup::NoteAttached(*raw);
    object._components.push_back(std::move(component));
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b) return;
    b->_callbacks = callbackMask;
    object._callbacks |= callbackMask;
    RegisterBehaviour(*b);
    if (!object._underConstruction && object._activeInHierarchy) AwakenComponent(*b);
}

void World::RegisterBehaviour(Behaviour& b) {
    // The index lets UnregisterBehaviour find the entry without a search. Entries are appended, so
    // callbacks run in the order behaviours were attached, not by execution order.
    b._worldIndex = static_cast<int>(_behaviours.size());
    _behaviours.push_back(&b);
}

void World::UnregisterBehaviour(Behaviour& b) {
    // The entry is nulled, not erased, so a ForEachBehaviour pass under way neither skips nor
    // repeats a neighbour. Checking that the entry is really b makes a second call harmless.
    if (b._worldIndex >= 0 && b._worldIndex < static_cast<int>(_behaviours.size()) && _behaviours[b._worldIndex] == &b)
        _behaviours[b._worldIndex] = nullptr;
    b._worldIndex = -1;
}

// Slides the live entries down in order and renumbers them: A, null, B becomes A, B, and B's index
// goes from 2 to 1. It must not run inside a walk of the list, so Step calls it between phases.
void World::CompactBehaviours() {
    size_t out = 0;
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        if (!_behaviours[i]) continue;
        _behaviours[out] = _behaviours[i];
        _behaviours[out]->_worldIndex = static_cast<int>(out);
        ++out;
    }
    _behaviours.resize(out);
}

void World::AwakenComponent(Behaviour& b) {
    GameObject& g = b.GetGameObject();
    // Awake runs once in a behaviour's life, and runs even if the component is disabled; only
    // OnEnable waits for that. The flag goes up before the call, so an activation from inside
    // Awake cannot start it again.
    if (!b._awoken) {
        b._awoken = true;
        Guarded(b, "Awake", [&] { b.Awake(); });
    }
    // Awake may have deactivated the object, disabled the component or asked for its destruction.
    if (b._enabled && !b._enableCalled && g._activeInHierarchy && !g.IsDestroyRequested() && !b.IsDestroyRequested()) {
        // Set before the call, so that a behaviour which disables itself in OnEnable still gets
        // its matching OnDisable.
        b._enableCalled = true;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
        QueueStart(b);
    }
}

void World::QueueStart(Behaviour& b) {
    // Keeps Start to one run per behaviour, however often it is switched off and on.
    if (b._started || b._startQueued) return;
    b._startQueued = true;
    _pendingStart.emplace_back(&b);
}

void World::BeginConstruction() { ++_constructionDepth; }

void World::EndConstruction(const std::vector<GameObject*>& roots) {
    if (_constructionDepth > 0) --_constructionDepth;
    std::vector<GameObject*> order;
    for (GameObject* root : roots) CollectTree(*root, order);
    // Refs, because an Awake may lead to objects later in the list being freed.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    // All marks come off before the first Awake, so one object's Awake can switch another on or
    // off and have it take effect at once.
    for (GameObject* g : order) g->_underConstruction = false;
    for (auto& ref : refs) {
        GameObject* g = ref.Get();
        if (!g || !g->_activeInHierarchy) continue;
        ActivateTree(*g);
    }
}

// Awake/OnEnable for the object itself (children are visited by the callers' walks).
void World::ActivateTree(GameObject& object) {
    // A snapshot, because Awake may add components and so move the vector. Attach wakes the added
    // ones itself.
    std::vector<Ref<Behaviour>> behaviours;
    for (auto& c : object._components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    for (auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        // Stops as soon as a callback has switched the object off; the behaviours not yet reached
        // wake at the next activation. An empty ref is tested first, since the object may have
        // gone along with it.
        if (!b || !object._activeInHierarchy || object._underConstruction) return;
        AwakenComponent(*b);
    }
}

void World::DeactivateTree(GameObject& object) {
    std::vector<Ref<Behaviour>> behaviours;
    for (auto& c : object._components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    for (auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        // OnDisable answers only an OnEnable that really ran.
        if (b->_enableCalled) {
            b->_enableCalled = false;
            Guarded(*b, "OnDisable", [&] { b->OnDisable(); });
        }
        // Asked for on every behaviour, enabled or not. SetBehaviourEnabled makes no such call, so
        // disabling a component alone does not stop its routines.
        _scheduler.StopOwnedBy(b->Handle(), true);
    }
}

void World::RecomputeActive(GameObject& object, std::vector<GameObject*>& turnedOn, std::vector<GameObject*>& turnedOff) {
    Transform* parent = object._transform->_parent;
    bool parentActive = parent ? parent->GetGameObject()._activeInHierarchy : true;
    // An object is active when its own flag and all its ancestors' flags are on. Only objects
    // whose result flips are listed: a child with its own flag off is in neither list when its
    // parent changes.
    bool now = object._activeSelf && parentActive;
    if (now != object._activeInHierarchy) {
        object._activeInHierarchy = now;
        (now ? turnedOn : turnedOff).push_back(&object);
    }
    for (Transform* c : object._transform->_children) RecomputeActive(c->GetGameObject(), turnedOn, turnedOff);
}

void World::SetActive(GameObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    std::vector<GameObject*> on, off;
    // The whole subtree's flags are settled before any callback runs, so callbacks see the final
    // state. Under construction only the flags change, and EndConstruction acts on them later.
    RecomputeActive(object, on, off);
    if (object._underConstruction) return;
    std::vector<Ref<GameObject>> onRefs(on.begin(), on.end()), offRefs(off.begin(), off.end());
    for (auto& r : offRefs)
        if (GameObject* g = r.Get()) DeactivateTree(*g);
    // Tested again, because an earlier callback may have switched the object back off.
    for (auto& r : onRefs)
        if (GameObject* g = r.Get(); g && g->_activeInHierarchy) ActivateTree(*g);
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b._enabled == enabled) return;
    b._enabled = enabled;
    GameObject& g = b.GetGameObject();
    if (g._underConstruction) return;
    if (enabled) {
        // On an inactive object only the flag is stored; ActivateTree reads it when the object
        // comes on.
        if (g._activeInHierarchy) AwakenComponent(b);
    } else if (b._enableCalled) {
        // Cleared first, so disabling again from inside OnDisable does not call it twice.
        b._enableCalled = false;
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

// Relinks the lists and scenes, then runs the callbacks that the new parent's state calls for.
// Transform::SetParent has already ruled out cycles, and fixes the local pose afterwards.
void World::Reparent(GameObject& object, Transform* parent) {
    Transform& t = *object._transform;
    if (t._parent) {
        auto& siblings = t._parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    } else {
        auto& roots = object._scene->_roots;
        roots.erase(std::find(roots.begin(), roots.end(), &object));
    }
    t._parent = parent;
    if (parent) {
        parent->_children.push_back(&t);
        Scene* target = parent->GetGameObject()._scene;
        if (target != object._scene) MoveSubtreeToScene(object, *target);
    } else {
        // A child that becomes a root stays in the scene it was in, so one taken off a persistent
        // parent remains persistent.
        object._scene->_roots.push_back(&object);
    }
    std::vector<GameObject*> on, off;
    RecomputeActive(object, on, off);
    if (object._underConstruction) return;
    for (GameObject* g : off) DeactivateTree(*g);
    for (GameObject* g : on)
        if (g->_activeInHierarchy) ActivateTree(*g);
}

// Moves ownership only; callers keep _roots in order. The target must be a different scene from
// the one the objects are in, because push_back on the same vector could invalidate the iterator
// erased below.
void World::MoveSubtreeToScene(GameObject& object, Scene& target) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* g : tree) {
        Scene& from = *g->_scene;
        auto it = std::find_if(from._objects.begin(), from._objects.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
        target._objects.push_back(std::move(*it));
        from._objects.erase(it);
        g->_scene = &target;
    }
}

std::vector<GameObject*> World::RootsOf(const GameObject& object) const { return object._scene->_roots; }

void World::SetRootIndex(GameObject& object, int index) {
    auto& roots = object._scene->_roots;
    roots.erase(std::find(roots.begin(), roots.end(), &object));
    // Clamped after the removal, so index is the object's final place among the roots.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &object);
}

void World::MakePersistent(GameObject& object) {
    // The whole tree moves, even when asked for a child, because a parent and its children share
    // one scene. No callbacks run, and a second call changes nothing.
    GameObject& root = object._transform->Root().GetGameObject();
    if (root._scene == _persistent.get()) return;
    auto& roots = root._scene->_roots;
    roots.erase(std::find(roots.begin(), roots.end(), &root));
    MoveSubtreeToScene(root, *_persistent);
    _persistent->_roots.push_back(&root);
}

// ---- destruction ----

void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    // A zero, negative, NaN or infinite delay falls through to an immediate request.
    if (delaySeconds > 0.0f && std::isfinite(delaySeconds)) {
        // The object is not marked until its delay runs out, so it keeps getting its callbacks
        // meanwhile.
        _delayedDestroy.push_back({object->Handle(), delaySeconds});
        return;
    }
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    // Only this object's handle is queued; DestroyNow finds its children by itself. The flag above
    // keeps a repeated request from queuing it twice.
    _pendingDestroy.push_back(object->Handle());
    // The whole subtree goes with it: no more steps for the children either.
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> tree;
        CollectTree(*g, tree);
        for (GameObject* d : tree) d->_destroyRequested = true;
    }
}

void World::FlushDestroys() {
    for (auto it = _delayedDestroy.begin(); it != _delayedDestroy.end();) {
        // Counts scaled time, so delays stand still while the time scale is 0.
        it->remaining -= Time::deltaTime;
        // The margin absorbs rounding: a delay of 0.3 counted down by 0.1 ends on the third flush,
        // not the fourth.
        if (it->remaining <= 1e-6) {
            if (Object* o = Object::Resolve(it->handle); o && !o->_destroyRequested) {
                o->_destroyRequested = true;
                _pendingDestroy.push_back(o->Handle());
            }
            it = _delayedDestroy.erase(it);
        } else {
            ++it;
        }
    }
    // Destroy callbacks may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        // Moved out first, because callbacks add to _pendingDestroy while the batch is being
        // walked.
        auto batch = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (ObjectHandle h : batch) {
            Object* o = Object::Resolve(h);
            // Already freed, for instance together with its parent earlier in the batch.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

// Works in passes over the whole tree: every OnDisable, then every OnDestroy, then unlinking and
// freeing. So in OnDestroy a behaviour can still reach the rest of its tree. Behaviours that never
// woke get no OnDestroy.
void World::DestroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* g : tree) {
        g->_destroyRequested = true;
        for (auto& c : g->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    }
    for (auto& ref : behaviours)
        if (Behaviour* b = ref.Get(); b && b->_enableCalled) {
            b->_enableCalled = false;
            Guarded(*b, "OnDisable", [&] { b->OnDisable(); });
        }
    for (auto& ref : behaviours)
        if (Behaviour* b = ref.Get(); b && b->_awoken) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
    // Callbacks may have moved or freed parts of the tree; collect it again from what is left.
    if (!Object::Resolve(object.Handle())) return;
    tree.clear();
    CollectTree(object, tree);
    for (GameObject* g : tree)
        for (auto& c : g->_components) {
            _scheduler.StopOwnedBy(c->Handle(), false);
            // The list holds raw pointers, so entries must be cleared before their components are
            // freed.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(*b);
        }
    Transform& t = *object._transform;
    Scene& scene = *object._scene;
    if (t._parent) {
        auto& siblings = t._parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t._parent = nullptr;
        // Counts a scene edit, so readers that mirror the scene notice, and drops matrices worked
        // out from the old parent.
        t.MarkWorldMoved();
    } else {
        auto& roots = scene._roots;
        roots.erase(std::find(roots.begin(), roots.end(), &object));
    }
    // Free children before parents so no object outlives the one it hangs from.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        Scene& s = *g->_scene;
        auto found = std::find_if(s._objects.begin(), s._objects.end(),
                                  [&](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
        if (found != s._objects.end()) {
            // Held here until the entry is erased, so the destructor runs when the scene's list is
            // whole again.
            std::unique_ptr<GameObject> dying = std::move(*found);
            s._objects.erase(found);
        }
    }
}

void World::DestroyComponentNow(Component& component) {
    GameObject& g = component.GetGameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        // Tested after each callback, since a callback may have led to this component being freed.
        Ref<Behaviour> ref(b);
        if (b->_enableCalled) {
            b->_enableCalled = false;
            Guarded(*b, "OnDisable", [&] { b->OnDisable(); });
        }
        if (ref && b->_awoken) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        if (!ref) return;
        UnregisterBehaviour(*b);
    }
    _scheduler.StopOwnedBy(component.Handle(), false);
    auto it = std::find_if(g._components.begin(), g._components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &component; });
    if (it != g._components.end()) {
        std::unique_ptr<Component> dying = std::move(*it);
        g._components.erase(it);
        // Rebuilt from the components that remain, because several may share a bit: with two that
        // have Update, removing one must leave the bit set.
        g._callbacks = 0;
        for (const auto& c : g._components)
            if (auto* left = ComponentLookup::Cast<Behaviour>(c.get())) g._callbacks |= left->_callbacks;
    }
}

// ---- scenes ----

void World::UnloadScene(Scene& scene) {
    // Subsystems are told first, while the scene's objects still exist for them to let go of.
    for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->SceneUnloading(scene);
    auto roots = scene._roots;
    for (GameObject* root : roots) Destroy(root);
    FlushDestroys();
}

bool World::LoadSceneNow(int buildIndex) {
    // A bad index or a lack of loader is refused before anything is unloaded, so the open scene
    // stays.
    if (buildIndex < 0 || buildIndex >= _scenes.SceneCount() || !_scenes.GetLoader()) {
        Log::Error("Scene with build index {} is not in the scene list", buildIndex);
        return false;
    }
    // The old scene is gone before the new one is built. If the loader then fails, the World is
    // left with an empty scene, not the old one.
    UnloadScene(*_active);
    _active = std::make_unique<Scene>(_scenes.SceneName(buildIndex), buildIndex);
    _scenes.CountLoad();
    // Holds back every Awake until the loader has built the whole scene, so callbacks find all of
    // it in place.
    BeginConstruction();
    bool ok = false;
    try {
        ok = _scenes.GetLoader()(buildIndex, *_active);
    } catch (const std::exception& e) {
        Log::Error("Loading scene {} failed: {}", buildIndex, e.what());
    }
    if (!ok) {
        // A half-built scene is dropped without running any of its callbacks.
        if (_constructionDepth > 0) --_constructionDepth;
        // Freeing the scene does not go through DestroyNow, so its behaviours are taken out of the
        // list by hand.
        for (auto& g : _active->_objects)
            for (auto& c : g->_components)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(*b);
        _active = std::make_unique<Scene>("Untitled", -1);
        return false;
    }
    EndConstruction(_active->_roots);
    return true;
}

// ---- frame ----

template <typename F>
void World::ForEachBehaviour(uint32_t callback, F&& call) {
    // The count is taken once, so behaviours added during the pass wait for the next one. Indexing
    // stays valid if the vector grows and moves.
    size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        // Needing _started means no update callback comes before Start. Fixed steps run before
        // RunStarts, so a new behaviour gets its first Update in the frame of its Start and its
        // first FixedUpdate in a later one.
        if (!b || !(b->_callbacks & callback) || !b->_started || !b->_enableCalled) continue;
        if (b->IsDestroyRequested() || b->GetGameObject().IsDestroyRequested()) continue;
        call(*b);
    }
}

void World::RunStarts() {
    // A Start may enable further behaviours, whose Starts then run in the same frame as another
    // batch. After 64 batches the rest wait for the next frame, so an endless chain cannot hang
    // it.
    for (int guard = 0; guard < 64 && !_pendingStart.empty(); ++guard) {
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        std::vector<Behaviour*> live;
        for (auto& ref : batch)
            if (Behaviour* b = ref.Get()) {
                // Cleared even if Start is skipped below, so a behaviour that is disabled now is
                // queued again at its next OnEnable.
                b->_startQueued = false;
                live.push_back(b);
            }
        // Lower execution order first, then the older object. The order holds within a batch only.
        std::stable_sort(live.begin(), live.end(), [](Behaviour* a, Behaviour* b) {
            int oa = ExecutionOrderOf(*a), ob = ExecutionOrderOf(*b);
            return oa != ob ? oa < ob : a->InstanceId() < b->InstanceId();
        });
        std::vector<Ref<Behaviour>> refs(live.begin(), live.end());
        for (auto& ref : refs) {
            Behaviour* b = ref.Get();
            if (!b || b->_started || !b->_enableCalled) continue;
            if (b->IsDestroyRequested() || b->GetGameObject().IsDestroyRequested()) continue;
            b->_started = true;
            Guarded(*b, "Start", [&] { b->Start(); });
        }
    }
}

void World::RunFixedSteps() {
    _fixedAccumulator += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // The step length is read again on each pass, since a callback may change it, and zero or less
    // runs no steps. With 0.02 steps, a frame of 0.05 runs two and carries 0.01 over; the next
    // 0.05 makes 0.06 and runs three.
    while (Time::fixedDeltaTime > 0.0f && _fixedAccumulator + 1e-9 >= Time::fixedDeltaTime) {
        if (steps == kMaxFixedStepsPerFrame) {
            _fixedAccumulator = 0.0;  // drop the backlog rather than spiral
            break;
        }
        float step = Time::fixedDeltaTime;
        _fixedAccumulator -= step;
        _fixedTime += step;
        Time::fixedTime = static_cast<float>(_fixedTime);
        Time::inFixedTimeStep = true;
        // Code that reads deltaTime inside a fixed step gets the step length; the frame's own
        // value comes back after each step.
        Time::deltaTime = step;
        ForEachBehaviour(kCallbackFixedUpdate, [](Behaviour& b) { Guarded(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
        for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->FixedStep(step);
        ++_scheduler.fixedStepCount;
        _scheduler.RunFixedPhase();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
        ++steps;
    }
}

void World::Step(float realDeltaSeconds) {
    // NaN, infinite and negative deltas count as 0, so the clocks never run backwards.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    float scale = std::isfinite(Time::timeScale) ? std::max(0.0f, Time::timeScale) : 0.0f;
    // With the default cap, a frame of 1 second at time scale 0.5 gives about 0.333 unscaled and
    // 0.167 scaled. Only the real-time clock takes the full second.
    Time::unscaledDeltaTime = std::min(realDeltaSeconds, Time::maximumDeltaTime);
    Time::deltaTime = Time::unscaledDeltaTime * scale;
    _time += Time::deltaTime;
    _unscaledTime += Time::unscaledDeltaTime;
    _realtime += realDeltaSeconds;
    Time::time = static_cast<float>(_time);
    Time::unscaledTime = static_cast<float>(_unscaledTime);
    Time::realtimeSinceStartup = static_cast<float>(_realtime);
    ++Time::frameCount;

    _scheduler.phase = FramePhase::Input;
    // The size is read on each turn, so the loop holds if the list grows during a hook.
    for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->BeginFrame();

    _scheduler.phase = FramePhase::Fixed;
    RunFixedSteps();

    _scheduler.phase = FramePhase::Start;
    RunStarts();

    _scheduler.phase = FramePhase::Update;
    ForEachBehaviour(kCallbackUpdate, [](Behaviour& b) { Guarded(b, "Update", [&] { b.Update(); }); });

    _scheduler.phase = FramePhase::Routines;
    _scheduler.RunFramePhase();

    _scheduler.phase = FramePhase::Animate;
    for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->Animate(Time::deltaTime);

    _scheduler.phase = FramePhase::LateUpdate;
    // Comes after Animate, so LateUpdate sees this frame's poses.
    ForEachBehaviour(kCallbackLateUpdate, [](Behaviour& b) { Guarded(b, "LateUpdate", [&] { b.LateUpdate(); }); });

    _scheduler.phase = FramePhase::Render;
    for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->Render();

    _scheduler.phase = FramePhase::EndOfFrame;
    _scheduler.RunEndOfFramePhase();

    _scheduler.phase = FramePhase::Destroy;
    FlushDestroys();
    // No walk of the behaviour list is under way here, so the nulls can be squeezed out.
    CompactBehaviours();
    _scheduler.Compact();

    _scheduler.phase = FramePhase::SceneLoad;
    if (_scenes.HasPendingLoad()) {
        int index = _scenes.PendingLoad();
        // Cleared before the load, so a request made by an Awake in the new scene is kept for the
        // next frame.
        _scenes.ClearPending();
        LoadSceneNow(index);
    }
    for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->EndFrame();
    _scheduler.phase = FramePhase::Idle;
}

void World::StepFrames(int count, float realDeltaSeconds) {
    for (int i = 0; i < count; ++i) Step(realDeltaSeconds);
}

// ---- app notifications ----

void World::NotifyApplicationPause(bool paused) {
    // Unlike the frame callbacks, these go to every active, enabled behaviour, whatever its mask
    // and even before its Start. Nulls in the list become empty refs and are skipped.
    std::vector<Ref<Behaviour>> targets(_behaviours.begin(), _behaviours.end());
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && b->IsActiveAndEnabled())
            Guarded(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void World::NotifyApplicationFocus(bool focused) {
    std::vector<Ref<Behaviour>> targets(_behaviours.begin(), _behaviours.end());
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && b->IsActiveAndEnabled())
            Guarded(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
}

void World::NotifyApplicationQuit() {
    // A snapshot of refs again, so a handler may add or remove behaviours. Nothing is destroyed
    // here; that is left to the World's destructor.
    std::vector<Ref<Behaviour>> targets(_behaviours.begin(), _behaviours.end());
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && b->IsActiveAndEnabled())
            Guarded(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

}  // namespace engine
