#pragma once
// Clip events call operations by name on the animator object's components. The operations are the
// same ones scene wiring calls (engine/data/Operations.h): a type lists them in its Describe with
// f.Method, or registers them here:
//   AnimationEvents::Register<Enemy>("Hit", &Enemy::Hit);
// An operation taking a value gets the event's string, float or int parameter by its kind (a bool
// is the int parameter not being 0; an object operation gets none).

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/data/Operations.h"

#include <string>
#include <vector>

namespace engine {

class AnimationEvents {
public:
    template <typename T>
    static void Register(const std::string& name, void (T::*method)()) {
        Operations::Register<T>(name, method);
    }
    template <typename T, typename P>
    static void Register(const std::string& name, void (T::*method)(P)) {
        Operations::Register<T>(name, method);
    }

    // Calls `event` on every component of `components` that has its operation; false when none has.
    static bool Dispatch(const std::vector<Component*>& components, const AnimationEvent& event);
};

}  // namespace engine
