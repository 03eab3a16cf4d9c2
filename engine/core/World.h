#pragma once
// The frame loop and the owner of scenes, objects, routines and subsystems. One World runs at a time.
//
// Frame order (World::Step):
//   1. time: unscaled dt clamped to Time::maximumDeltaTime, scaled by Time::timeScale
//   2. input: Subsystem::BeginFrame
//   3. fixed steps, as many as scaled time asks (none at scale 0, at most kMaxFixedStepsPerFrame):
//      FixedUpdate, Subsystem::FixedStep (physics and its contact callbacks), NextFixedStep routines
//   4. Start for behaviours that became active and enabled (execution-order table, then creation order)
//   5. Update
//   6. routines waiting on frames, seconds, real seconds or conditions
//   7. Subsystem::Animate (animation; clip events fire here)
//   8. LateUpdate
//   9. Subsystem::Render
//  10. EndOfFrame routines
//  11. deferred destroys (Destroy, and delayed destroys that came due)
//  12. a requested scene load
//
// Creation: Awake (then OnEnable) runs when a component is added to an active object, or at the
// first activation of an inactive one. Objects built by a loader are created "under construction"
// and get their Awake/OnEnable when construction ends, parents before children in hierarchy order,
// so a loader's field values are in place first.
// Destroy is deferred to step 11: the object still answers calls until then but gets no further
// Start/Update/FixedUpdate/LateUpdate; OnDisable then OnDestroy run for the whole subtree before any
// of it is freed, its routines stop and every Ref to it reads empty afterwards.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/routine/RoutineScheduler.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World {
public:
    static constexpr int kMaxFixedStepsPerFrame = 8;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // One frame of `realDeltaSeconds` wall time.
    void Step(float realDeltaSeconds);
    void StepFrames(int count, float realDeltaSeconds = 1.0f / 60.0f);
    FramePhase Phase() const { return _scheduler.phase; }

    SceneManager& Scenes() { return _scenes; }
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    // Replaces the open scene at once (start-up, tests). Returns false when the loader failed.
    bool LoadSceneNow(int buildIndex);

    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    void Destroy(Object* object, float delaySeconds = 0.0f);

    // Loader support: objects created between these run their lifecycle at EndConstruction.
    void BeginConstruction();
    void EndConstruction(const std::vector<GameObject*>& roots);
    bool IsConstructing() const { return _constructionDepth > 0; }

    template <typename T, typename... A>
    T* AddSubsystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        _subsystems.push_back(std::move(s));
        return raw;
    }
    template <typename T>
    T* GetSubsystem() const {
        for (auto& s : _subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();

    // Start order: lower first; unlisted types are 0.
    template <typename T>
    static void SetExecutionOrder(int order) {
        ExecutionOrders()[std::type_index(typeid(T))] = order;
    }
    static int ExecutionOrderOf(const Behaviour& behaviour);

    RoutineScheduler& Routines() { return _scheduler; }

    // Every object of the active scene, then the persistent scene, depth-first in hierarchy order; a
    // visit that returns true stops there.
    template <typename F>
    void ForEachObject(F&& visit, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Hierarchy bookkeeping used by Transform and GameObject.
    void Reparent(GameObject& object, Transform* parent);
    std::vector<GameObject*> RootsOf(const GameObject& object) const;
    void SetRootIndex(GameObject& object, int index);
    void MakePersistent(GameObject& object);
    void Attach(GameObject& object, std::unique_ptr<Component> component, uint32_t callbackMask);
    void SetActive(GameObject& object, bool active);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);

private:
    static std::unordered_map<std::type_index, int>& ExecutionOrders();
    template <typename F>
    static bool VisitTree(GameObject* object, F& visit, bool includeInactive);

    void AwakenComponent(Behaviour& b);
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    void RecomputeActive(GameObject& object, std::vector<GameObject*>& turnedOn, std::vector<GameObject*>& turnedOff);
    void QueueStart(Behaviour& b);
    void RunStarts();
    void RunFixedSteps();
    template <typename F>
    void ForEachBehaviour(uint32_t callback, F&& call);
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UnloadScene(Scene& scene);
    void PerformSceneLoad(int buildIndex);
    void MoveSubtreeToScene(GameObject& object, Scene& target);
    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void CompactBehaviours();

    RoutineScheduler _scheduler;
    SceneManager _scenes;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Subsystem>> _subsystems;
    std::vector<Behaviour*> _behaviours;  // creation order; holes are compacted at the end of each frame
    std::vector<Ref<Behaviour>> _pendingStart;
    std::vector<ObjectHandle> _pendingDestroy;
    struct DelayedDestroy {
        ObjectHandle handle;
        double remaining;
    };
    std::vector<DelayedDestroy> _delayedDestroy;
    double _fixedAccumulator = 0.0;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _realtime = 0.0;
    double _fixedTime = 0.0;
    int _constructionDepth = 0;
    World* _previous = nullptr;
};

// A visit that returns true ends the walk there.
template <typename F>
bool World::VisitTree(GameObject* object, F& visit, bool includeInactive) {
    if (!includeInactive && !object->ActiveInHierarchy()) return false;
    if constexpr (std::is_same_v<decltype(visit(*object)), bool>) {
        if (visit(*object)) return true;
    } else {
        visit(*object);
    }
    const std::vector<Transform*>& children = object->GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (VisitTree(&children[i]->GetGameObject(), visit, includeInactive)) return true;
    return false;
}

template <typename F>
void World::ForEachObject(F&& visit, bool includeInactive) const {
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        auto roots = scene->Roots();
        for (GameObject* root : roots)
            if (VisitTree(root, visit, includeInactive)) return;
    }
}

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    if (!ComponentLookup::MayExist<T>()) return found;
    ForEachObject(
        [&](GameObject& g) {
            found = g.GetComponent<T>();
            return found != nullptr;
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if (!ComponentLookup::MayExist<T>()) return out;
    ForEachObject(
        [&](GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

// The forms game code uses.
inline void Destroy(Object* object, float delaySeconds = 0.0f) { World::Current().Destroy(object, delaySeconds); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) { return World::Current().FindObjectOfType<T>(includeInactive); }
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
