#pragma once
// A component the World calls: lifecycle, per-frame steps, physics contacts, app notifications,
// and routines it owns. Override only what you need; a derived class's per-frame step replaces
// its base's (plain virtual override).

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle. Awake runs at creation (or first activation of an inactive object); OnEnable and
    // OnDisable on every activation change; Start once, before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Physics contacts, delivered after each fixed step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // Runs the routine at once up to its first wait; it then belongs to this behaviour: it ends when
    // this object is deactivated or destroyed, not when only this component is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `action` after `seconds` of scaled time. Several may be pending under one name; they end
    // with this behaviour's object.
    void Invoke(const std::string& name, float seconds, std::function<void()> action);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Whether this behaviour's type overrides any of the given callbacks (CallbackFlags).
    bool Overrides(uint32_t callbacks) const { return (_callbacks & callbacks) != 0; }
    bool HasStarted() const { return _started; }
    bool HasAwoken() const { return _awoken; }

private:
    friend class World;
    friend class GameObject;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    uint32_t _callbacks = 0;
    int _worldIndex = -1;
    std::multimap<std::string, RoutineHandle> _invokes;
};

template <typename T>
constexpr uint32_t CallbackMaskOf() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kCallbackUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            mask |= kCallbackFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            mask |= kCallbackLateUpdate;
        using OnTrigger = void (Behaviour::*)(Collider&);
        using OnCollision = void (Behaviour::*)(const Collision&);
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>) mask |= kCallbackTriggerEnter;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>) mask |= kCallbackTriggerStay;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>) mask |= kCallbackTriggerExit;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>) mask |= kCallbackCollisionEnter;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>) mask |= kCallbackCollisionStay;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>) mask |= kCallbackCollisionExit;
        return mask;
    } else {
        return 0;
    }
}

}  // namespace engine
