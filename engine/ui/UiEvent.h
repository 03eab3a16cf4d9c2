#pragma once
// The callback list of a UI control (a button's click, a toggle's change). Two kinds of calls:
//   persistent calls - the wiring a scene gives the control, each one switchable off and on again
//                      (a settings screen mutes its toggles' wiring while it shows saved values);
//   listeners        - added by code at run time.
// Persistent calls come from the scene file (the event's field, read as PersistentCall lists; they
// come first, in file order) or from code. Invoke runs the enabled persistent calls in order, then the
// listeners. A call bound to an engine Object is skipped once that object is destroyed. A copy of the
// event (an instantiated copy of its control) takes the scene's wiring only: code wires and listens
// again from the copy's own Awake.
//
//   button->onClick.AddPersistentCall(settings, &SettingsButtons::ToggleSettingsScreen, true);
//   popup->onClick.AddPersistentCall(review, &ReviewPopup::StarClicked, engine::Ref<GameObject>(star));

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/PersistentCall.h"

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// A bound argument as the method wants it: Ref<U> arguments reach a U* parameter as the live pointer
// (nullptr once the object is gone).
template <typename P, typename B>
decltype(auto) UnwrapBound(const B& bound) {
    if constexpr (requires { bound.Get(); } && std::is_pointer_v<std::decay_t<P>>)
        return static_cast<std::decay_t<P>>(bound.Get());
    else
        return static_cast<const B&>(bound);
}

}  // namespace detail

template <typename... Args>
class UiEvent {
public:
    using Function = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : _wired(other._wired) {}
    // Takes the other's scene wiring; keeps its own calls from code and listeners.
    UiEvent& operator=(const UiEvent& other) {
        _wired = other._wired;
        return *this;
    }
    UiEvent(UiEvent&&) = default;
    UiEvent& operator=(UiEvent&&) = default;

    // The calls read from the scene file, ahead of those added by code.
    const std::vector<PersistentCall>& WiredCalls() const { return _wired; }
    std::vector<PersistentCall>& WiredCalls() { return _wired; }
    void SetWiredCalls(std::vector<PersistentCall> calls) { _wired = std::move(calls); }

    // A scene-wired call. `target`, when given, ends the call with that object's life.
    int AddPersistent(Function call, const Object* target = nullptr) {
        Persistent p;
        p.call = std::move(call);
        if (target) {
            p.target = target->Handle();
            p.hasTarget = true;
        }
        _persistent.push_back(std::move(p));
        return PersistentCount() - 1;
    }

    // A method of `target` with arguments fixed at wiring time (the event's own arguments are not
    // passed), or, with no bound arguments, a method taking the event's arguments.
    template <typename T, typename... P, typename... B>
    int AddPersistentCall(T* target, void (T::*method)(P...), B... bound) {
        static_assert(std::is_base_of_v<Object, T>, "persistent calls name engine objects");
        ObjectHandle h = static_cast<Object*>(target)->Handle();
        Function call;
        if constexpr (sizeof...(B) == 0 && sizeof...(P) == sizeof...(Args)) {
            call = [h, method](Args... args) {
                if (Object* o = Object::Resolve(h)) (static_cast<T*>(o)->*method)(args...);
            };
        } else {
            static_assert(sizeof...(P) == sizeof...(B), "bind one value for each parameter of the method");
            call = [h, method, bound...](Args...) {
                if (Object* o = Object::Resolve(h)) (static_cast<T*>(o)->*method)(detail::UnwrapBound<P>(bound)...);
            };
        }
        return AddPersistent(std::move(call), target);
    }

    int PersistentCount() const { return static_cast<int>(_wired.size() + _persistent.size()); }
    // Out-of-range indices are refused with an error in the log.
    void SetPersistentEnabled(int index, bool enabled) {
        if (index < 0 || index >= PersistentCount()) {
            Log::Error("UI event: no persistent call {} (there are {})", index, PersistentCount());
            return;
        }
        if (static_cast<size_t>(index) < _wired.size())
            _wired[static_cast<size_t>(index)].enabled = enabled;
        else
            _persistent[static_cast<size_t>(index) - _wired.size()].enabled = enabled;
    }
    bool IsPersistentEnabled(int index) const {
        if (index < 0 || index >= PersistentCount()) return false;
        if (static_cast<size_t>(index) < _wired.size()) return _wired[static_cast<size_t>(index)].enabled;
        return _persistent[static_cast<size_t>(index) - _wired.size()].enabled;
    }
    void SetAllPersistentEnabled(bool enabled) {
        for (auto& w : _wired) w.enabled = enabled;
        for (auto& p : _persistent) p.enabled = enabled;
    }
    void ClearPersistent() {
        _wired.clear();
        _persistent.clear();
    }

    // Run-time listeners; `owner` ends one with that object's life. Returns a token for RemoveListener.
    uint64_t AddListener(Function listener, const Object* owner = nullptr) {
        return _listeners.Connect(std::move(listener), owner);
    }
    void RemoveListener(uint64_t token) { _listeners.Disconnect(token); }
    void RemoveAllListeners() { _listeners.Clear(); }
    int ListenerCount() const { return _listeners.Count(); }

    // A throwing call is logged and does not stop the calls after it.
    void Invoke(Args... args) {
        auto wired = _wired;
        if (!wired.empty()) {
            OperationArgument value = EventArgument(args...);
            for (const PersistentCall& call : wired) {
                try {
                    call.Invoke(value);
                } catch (const std::exception& e) {
                    Log::Error("UI event: the wired call \"{}\" threw: {}",
                               call.operation ? call.operation->name : std::string(), e.what());
                }
            }
        }
        auto snapshot = _persistent;
        for (auto& p : snapshot) {
            if (!p.enabled || (p.hasTarget && !Object::Resolve(p.target))) continue;
            try {
                p.call(args...);
            } catch (const std::exception& e) {
                Log::Error("UI event: a persistent call threw: {}", e.what());
            }
        }
        try {
            _listeners.Invoke(args...);
        } catch (const std::exception& e) {
            Log::Error("UI event: a listener threw: {}", e.what());
        }
    }

private:
    struct Persistent {
        Function call;
        ObjectHandle target;
        bool hasTarget = false;
        bool enabled = true;
    };
    std::vector<PersistentCall> _wired;
    std::vector<Persistent> _persistent;
    Event<void(Args...)> _listeners;
};

// A UI event's field holds its scene wiring: a list of calls (see PersistentCall.h).
template <typename... Args>
struct FieldCodec<UiEvent<Args...>> {
    static void Read(const DataValue& value, UiEvent<Args...>& out, ReadContext& ctx) {
        std::vector<PersistentCall> calls;
        PersistentCall::ReadList(value, calls, ctx, EventValueOf<Args...>());
        out.SetWiredCalls(std::move(calls));
    }
    static void Remap(UiEvent<Args...>& event, const CloneMap& map) {
        PersistentCall::RemapList(event.WiredCalls(), map);
    }
};

}  // namespace engine
