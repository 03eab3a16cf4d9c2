/*
 * Reads calls from data, runs them and redirects them after a copy. ReadList turns each array
 * entry into a call through ReadCall, which resolves the target and the operation and settles
 * where the argument comes from: a fixed value in the data or the event's own value. Invoke then
 * needs no lookup by name, and RemapList points calls at copied objects.
 */
#include "engine/data/PersistentCall.h"

#include "engine/data/CloneMap.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataValue.h"
#include "engine/data/ReadContext.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kKeys[] = {"target", "component", "operation", "argument", "enabled"};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A missing key, a value that is not a string and an empty string all fail here, with the key as
// part of the reported location.
std::string ReadText(const DataValue& entry, const char* key, ReadContext& ctx, const char* what) {
    FieldScope at(ctx, key);
    DataValue v = entry.Find(key);
    if (!v.IsString() || v.AsString().empty()) ctx.Fail(std::string("expected ") + what + ", got " + v.Describe());
    return v.AsString();
}

// With a component type the operation must belong to that type; without one, only the game
// object's own operations are considered. Failures list the valid names.
const Operation* FindOperation(const ComponentType* type, const std::string& name, ReadContext& ctx) {
    FieldScope at(ctx, "operation");
    if (type) {
        if (const Operation* op = Operations::Find(*type, name)) return op;
        auto names = Operations::NamesFor(*type);
        ctx.Fail(type->name + " has no operation \"" + name + "\" (" +
                 (names.empty() ? "it has none" : "its operations: " + Joined(names)) + ")");
    }
    if (const Operation* op = Operations::FindOnGameObject(name)) return op;
    ctx.Fail("a game object has no operation \"" + name + "\" (its operations: " + Joined(Operations::GameObjectNames()) +
             "); name a \"component\" to call one of its components");
}

// Returns the alternative that matches op.parameter, which is the one the operation's invoke looks
// for; any other kind would reach the method as a zero value.
OperationArgument ReadArgument(const DataValue& v, const Operation& op, ReadContext& ctx) {
    switch (op.parameter) {
    case OperationParameter::None: break;
    case OperationParameter::Bool: {
        bool b = false;
        FieldCodec<bool>::Read(v, b, ctx);
        return b;
    }
    case OperationParameter::Int: {
        int i = 0;
        FieldCodec<int>::Read(v, i, ctx);
        return i;
    }
    case OperationParameter::Float: {
        float f = 0.0f;
        FieldCodec<float>::Read(v, f, ctx);
        return f;
    }
    case OperationParameter::String: {
        std::string s;
        FieldCodec<std::string>::Read(v, s, ctx);
        return s;
    }
    case OperationParameter::Object: {
        // An explicit null is a valid argument and gives an empty reference, unlike a missing
        // argument, which stands for the event's value.
        if (v.IsNull()) return Ref<Object>();
        if (!v.IsString())
            ctx.Fail("\"" + op.name + "\" takes an object: expected the path of an object in this file, or null; got " +
                     v.Describe());
        // A query means the operation wants a component, so the path's object must have one;
        // otherwise the game object itself is passed.
        if (op.objectQuery) return Ref<Object>(ctx.ResolveComponent(v.AsString(), *op.objectQuery));
        return Ref<Object>(ctx.ResolveObject(v.AsString()));
    }
    }
    return {};
}

PersistentCall ReadCall(const DataValue& entry, ReadContext& ctx, OperationParameter eventValue) {
    if (!entry.IsObject())
        ctx.Fail("expected a call {\"target\": ..., \"operation\": ...}, got " + entry.Describe());
    // Unknown keys are refused before anything is resolved, so a misspelt optional key such as
    // "enabeld" is reported and not silently ignored.
    for (const std::string& key : entry.Keys())
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; })) {
            FieldScope at(ctx, key);
            ctx.Fail("unknown key (a call holds target, component, operation, argument, enabled)");
        }

    PersistentCall call;
    const ComponentType* type = nullptr;
    // The component type is settled first, because it decides whether the target path stands for a
    // component or for the object itself.
    if (DataValue component = entry.Find("component"); !component.IsAbsent()) {
        std::string name = ReadText(entry, "component", ctx, "a component type name");
        type = ctx.Registry().FindComponent(name);
        if (!type) {
            FieldScope at(ctx, "component");
            ctx.Fail("unknown component type \"" + name + "\"");
        }
    }
    std::string path = ReadText(entry, "target", ctx, "the path of an object in this file");
    std::string operation = ReadText(entry, "operation", ctx, "an operation name");
    {
        FieldScope at(ctx, "target");
        if (type && type->query)
            call.target = Ref<Object>(ctx.ResolveComponent(path, *type->query));
        else
            call.target = Ref<Object>(ctx.ResolveObject(path));
    }
    // The call keeps a pointer to the table's entry, so a later registration for the same type and
    // name also changes what this call runs.
    call.operation = FindOperation(type, operation, ctx);
    const Operation& op = *call.operation;

    DataValue argument = entry.Find("argument");
    FieldScope at(ctx, "argument");
    if (op.parameter == OperationParameter::None) {
        if (!argument.IsAbsent()) ctx.Fail("\"" + op.name + "\" takes no argument");
    } else if (argument.IsAbsent()) {
        // The kinds must be equal, with no conversion. SetActive takes a bool: without an argument
        // it is accepted for an event that passes a bool and refused for one that passes a float.
        // An Int event does not satisfy a Float operation either.
        if (op.parameter != eventValue)
            ctx.Fail("\"" + op.name + "\" takes " + DescribeParameter(op.parameter) + ": give an \"argument\"" +
                     (eventValue == OperationParameter::None
                          ? std::string(" (the event passes no value of its own)")
                          : std::string(" (the event's own value is ") + DescribeParameter(eventValue) + ")"));
        call.passesEventValue = true;
    } else {
        call.argument = ReadArgument(argument, op, ctx);
    }

    // Without the key, the call keeps its default for enabled.
    if (DataValue enabled = entry.Find("enabled"); !enabled.IsAbsent()) {
        FieldScope e(ctx, "enabled");
        FieldCodec<bool>::Read(enabled, call.enabled, ctx);
    }
    return call;
}

}  // namespace

void PersistentCall::Invoke(const OperationArgument& eventValue) const {
    if (!enabled || !operation) return;
    // A target that has been destroyed since makes the call do nothing.
    Object* t = target.Get();
    if (!t) return;
    operation->invoke(*t, passesEventValue ? eventValue : argument);
}

void PersistentCall::ReadList(const DataValue& value, std::vector<PersistentCall>& out, ReadContext& ctx,
                              OperationParameter eventValue) {
    // Null means an empty list and is not an error.
    if (value.IsNull()) {
        out.clear();
        return;
    }
    if (!value.IsArray()) ctx.Fail("expected a list of calls, got " + value.Describe());
    // Calls are gathered in a local list, so a failure in any entry leaves the caller's list as it
    // was.
    std::vector<PersistentCall> calls;
    for (std::size_t i = 0; i < value.Size(); ++i) {
        FieldScope at(ctx, i);
        calls.push_back(ReadCall(value[i], ctx, eventValue));
    }
    out = std::move(calls);
}

// Replaces the target and an object argument by their copies. Objects the map does not know, such
// as those outside the copied tree, stay as they are, so the call still reaches the original.
void PersistentCall::RemapList(std::vector<PersistentCall>& calls, const CloneMap& map) {
    for (PersistentCall& call : calls) {
        if (Object* copy = map.Find(call.target.Get())) call.target = copy;
        if (auto* object = std::get_if<Ref<Object>>(&call.argument))
            if (Object* copy = map.Find(object->Get())) *object = copy;
    }
}

}  // namespace engine
