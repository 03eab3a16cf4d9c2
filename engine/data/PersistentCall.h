#pragma once
// One scene-wired call of a UI event: a named operation (engine/data/Operations.h) of an object or of
// one of its components, with the value it was wired with or the event's own value. A list of them is
// written as the event's field:
//
//     "onClick": [
//       {"target": "Managers", "component": "GameManager", "operation": "StartGame"},
//       {"target": "Canvas/Settings", "operation": "SetActive", "argument": false},
//       {"target": "Canvas/Review", "component": "ReviewPopup", "operation": "StarClicked",
//        "argument": "Canvas/Review/Stars/3"}
//     ]
//
// "target" is an object path as other references write it; with "component" the call goes to that
// object's first component of the type, without it to the object itself. "argument" is written in
// the operation's own kind: an object path (or null), a whole number, a number, text or true/false.
// Left out, an operation that takes a value gets the event's (a toggle's on-state, a slider's value),
// which must then be of the same kind. "enabled": false wires the call switched off.
// Copies of objects call their own copies of targets inside the copied tree.

#include "engine/core/Ref.h"
#include "engine/data/Operations.h"

#include <vector>

namespace engine {

class CloneMap;
class DataValue;
class ReadContext;

struct PersistentCall {
    Ref<Object> target;
    const Operation* operation = nullptr;
    OperationArgument argument;
    bool passesEventValue = false;
    bool enabled = true;

    // Calls the operation unless switched off, or the target is gone.
    void Invoke(const OperationArgument& eventValue) const;

    // `value` is a list of calls for an event whose own value is of kind `eventValue` (None when it
    // passes none). Unknown targets, components, operations and unfit arguments fail through ctx.
    static void ReadList(const DataValue& value, std::vector<PersistentCall>& out, ReadContext& ctx,
                         OperationParameter eventValue);
    static void RemapList(std::vector<PersistentCall>& calls, const CloneMap& map);
};

// The kind of value an event with arguments Args passes on: its one argument's, else none.
template <typename... Args>
constexpr OperationParameter EventValueOf() {
    if constexpr (sizeof...(Args) == 1)
        return detail::OperationValue<Args...>::Kind();
    else
        return OperationParameter::None;
}

template <typename... Args>
OperationArgument EventArgument(const Args&... args) {
    if constexpr (sizeof...(Args) == 1)
        return ToOperationArgument(args...);
    else
        return {};
}

}  // namespace engine
