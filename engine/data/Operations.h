#pragma once
// The public operations of engine objects that data may call by name: a scene's wiring of UI events
// (PersistentCall) and animation clip events both find their receivers here. A component type lists
// its own in its Describe, beside its fields:
//
//     static void Describe(engine::Fields<GameManager>& f) {
//         f.Field("winScreenDelay", &GameManager::winScreenDelay, 0.0f);
//         f.Method("StartGame", &GameManager::StartGame);
//     }
//
// or registers them directly: Operations::Register<Enemy>("Hit", &Enemy::Hit). An operation takes
// nothing or one value: an object (GameObject* or a component pointer, or a Ref of either), a whole
// number, a number, text, or true/false. Every game object has "SetActive" (true/false).
// Registering a name again for the same type replaces the earlier operation.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentType.h"
#include "engine/data/FieldCodec.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

// The kind of value an operation takes; in the order of OperationArgument's alternatives.
enum class OperationParameter { None, Object, Int, Float, String, Bool };

using OperationArgument = std::variant<std::monostate, Ref<Object>, int, float, std::string, bool>;

// "a number", "true or false": for messages.
const char* DescribeParameter(OperationParameter parameter);

struct Operation {
    std::string name;
    std::type_index owner = typeid(void);  // the type it was registered for
    OperationParameter parameter = OperationParameter::None;
    // For an object parameter: the type it wants, and how a path finds it (nullptr: the object itself).
    std::type_index objectType = typeid(void);
    const ComponentQuery* objectQuery = nullptr;
    bool (*accepts)(const Object& target) = nullptr;
    // Would a component of this registered type take it? Never for a game object's own operations.
    bool (*acceptsType)(const ComponentType& type) = nullptr;
    // Does nothing for a target it does not accept. A value of another kind than `parameter` arrives
    // as that kind's zero, and an object that is not the wanted type as nullptr.
    std::function<void(Object& target, const OperationArgument& argument)> invoke;
};

namespace detail {

template <typename P>
struct OperationValue {
    using D = std::remove_cvref_t<P>;
    template <typename X>
    struct RefTarget {
        using type = void;
    };
    template <typename U>
    struct RefTarget<Ref<U>> {
        using type = U;
    };
    // The object type an object parameter wants, or void.
    using ObjectType = std::conditional_t<std::is_pointer_v<D>, std::remove_cv_t<std::remove_pointer_t<D>>,
                                          typename RefTarget<D>::type>;
    static constexpr bool isObject = std::is_same_v<ObjectType, GameObject> || std::is_base_of_v<Component, ObjectType>;
    static constexpr bool supported = std::is_arithmetic_v<D> || std::is_same_v<D, std::string> || isObject;

    static constexpr OperationParameter Kind() {
        if constexpr (std::is_same_v<D, bool>)
            return OperationParameter::Bool;
        else if constexpr (std::is_integral_v<D>)
            return OperationParameter::Int;
        else if constexpr (std::is_floating_point_v<D>)
            return OperationParameter::Float;
        else if constexpr (std::is_same_v<D, std::string>)
            return OperationParameter::String;
        else if constexpr (isObject)
            return OperationParameter::Object;
        else
            return OperationParameter::None;
    }

    static D From(const OperationArgument& a) {
        if constexpr (std::is_same_v<D, bool>) {
            const bool* v = std::get_if<bool>(&a);
            return v && *v;
        } else if constexpr (std::is_integral_v<D>) {
            const int* v = std::get_if<int>(&a);
            return v ? static_cast<D>(*v) : D{};
        } else if constexpr (std::is_floating_point_v<D>) {
            const float* v = std::get_if<float>(&a);
            return v ? static_cast<D>(*v) : D{};
        } else if constexpr (std::is_same_v<D, std::string>) {
            const std::string* v = std::get_if<std::string>(&a);
            return v ? *v : std::string();
        } else {
            const Ref<Object>* v = std::get_if<Ref<Object>>(&a);
            auto* object = dynamic_cast<ObjectType*>(v ? v->Get() : nullptr);
            if constexpr (std::is_pointer_v<D>)
                return object;
            else
                return D(object);
        }
    }
};

}  // namespace detail

// An argument holding a value of C++ type A (an event's own value); empty for a type no operation takes.
template <typename A>
OperationArgument ToOperationArgument(const A& value) {
    using D = std::remove_cvref_t<A>;
    if constexpr (!detail::OperationValue<A>::supported)
        return {};
    else if constexpr (std::is_same_v<D, bool>)
        return value;
    else if constexpr (std::is_integral_v<D>)
        return static_cast<int>(value);
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<float>(value);
    else if constexpr (std::is_same_v<D, std::string>)
        return value;
    else if constexpr (std::is_pointer_v<D>)
        return Ref<Object>(const_cast<Object*>(static_cast<const Object*>(value)));
    else
        return Ref<Object>(static_cast<Object*>(value.Get()));
}

class Operations {
public:
    template <typename T, typename B, typename... P>
    static void Register(const std::string& name, void (B::*method)(P...)) {
        Add(Make<T>(name, method));
    }

    // The operation Register would add, not yet added.
    template <typename T, typename B, typename... P>
    static Operation Make(const std::string& name, void (B::*method)(P...)) {
        static_assert(std::is_base_of_v<B, T>, "the method belongs to another type");
        static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                      "operations belong to game objects and components");
        static_assert(sizeof...(P) <= 1, "an operation takes at most one value");
        Operation op;
        op.name = name;
        op.owner = typeid(T);
        op.accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        if constexpr (std::is_same_v<T, GameObject>)
            op.acceptsType = [](const ComponentType&) { return false; };
        else
            op.acceptsType = [](const ComponentType& type) { return type.IsA<T>(); };
        if constexpr (sizeof...(P) == 0) {
            op.invoke = [method](Object& o, const OperationArgument&) {
                if (auto* t = dynamic_cast<T*>(&o)) (t->*method)();
            };
        } else {
            using V = detail::OperationValue<P...>;
            static_assert(V::supported, "an operation takes an object, a whole number, a number, text or a bool");
            op.parameter = V::Kind();
            if constexpr (V::isObject) {
                op.objectType = typeid(typename V::ObjectType);
                if constexpr (!std::is_same_v<typename V::ObjectType, GameObject>)
                    op.objectQuery = &ComponentQueryOf<typename V::ObjectType>();
            }
            op.invoke = [method](Object& o, const OperationArgument& a) {
                if (auto* t = dynamic_cast<T*>(&o)) (t->*method)(V::From(a));
            };
        }
        return op;
    }

    // The operation `name` of a live object: the registration for its own type, else the first
    // registered type it is one of. nullptr when it has none of that name.
    static const Operation* Find(const Object& target, std::string_view name);
    // The same for a component of a registered type, when a file is checked before anything is made.
    static const Operation* Find(const ComponentType& type, std::string_view name);
    // A game object's own operations ("SetActive").
    static const Operation* FindOnGameObject(std::string_view name);
    // Sorted names, for messages.
    static std::vector<std::string> NamesFor(const ComponentType& type);
    static std::vector<std::string> GameObjectNames();

private:
    static void Add(Operation op);
};

}  // namespace engine
