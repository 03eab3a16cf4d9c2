#pragma once
// Which public operations clip events may call, by name. Each component type registers its own:
//   AnimationEvents::Register<Enemy>("Hit", &Enemy::Hit);
// An event calls the named operation on every component of the animator's object that has it.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class AnimationEvents {
public:
    template <typename T>
    static void Register(const std::string& name, void (T::*method)()) {
        Add(name, typeid(T), [method](Component& c, const AnimationEvent&) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                (t->*method)();
                return true;
            }
            return false;
        });
    }
    // Operations that take the event's string, float or int parameter.
    template <typename T, typename P>
    static void Register(const std::string& name, void (T::*method)(P)) {
        Add(name, typeid(T), [method](Component& c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            if constexpr (std::is_same_v<std::decay_t<P>, std::string>)
                (t->*method)(e.stringParameter);
            else if constexpr (std::is_floating_point_v<P>)
                (t->*method)(e.floatParameter);
            else
                (t->*method)(static_cast<P>(e.intParameter));
            return true;
        });
    }

    // Calls `event` on the components of `components`; false when nobody took it.
    static bool Dispatch(const std::vector<Component*>& components, const AnimationEvent& event);
    static void ClearForTests();

private:
    using Invoker = std::function<bool(Component&, const AnimationEvent&)>;
    static void Add(const std::string& name, std::type_index type, Invoker invoker);
};

}  // namespace engine
