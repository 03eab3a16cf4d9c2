/*
 * Delivers a clip event to the components that have an operation of its name, converting the
 * event's parameter to the kind each operation takes.
 */
#include "engine/anim/AnimationEvents.h"

namespace engine {

namespace {

OperationArgument ArgumentFor(const Operation& op, const AnimationEvent& e) {
    switch (op.parameter) {
    case OperationParameter::String: return e.stringParameter;
    case OperationParameter::Float: return e.floatParameter;
    case OperationParameter::Int: return e.intParameter;
    case OperationParameter::Bool: return e.intParameter != 0;
    case OperationParameter::Object:
    case OperationParameter::None: break;
    }
    // Reached by operations that take no value or an object: they get an empty argument.
    return {};
}

}  // namespace

bool AnimationEvents::Dispatch(const std::vector<Component*>& components, const AnimationEvent& event) {
    bool taken = false;
    for (Component* c : components) {
        const Operation* op = Operations::Find(*c, event.function);
        if (!op) continue;
        op->invoke(*c, ArgumentFor(*op, event));
        taken = true;
    }
    // False tells the caller that nobody took the event; Animator warns on it.
    return taken;
}

}  // namespace engine
