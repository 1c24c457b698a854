#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// What a graph variable holds. An empty one reads as zero, false or none.
using GraphValue = std::variant<std::monostate, double, Vec3, Ref<Entity>, std::vector<Ref<Entity>>>;

namespace detail {

/// The object that an entity is or sits on.
Ref<Object> ObjectOf(Ref<Entity> entity);
/// Whether content names a variable here. Throws when the graph being read does not declare it.
bool NamesVariable(const Value& value, ReadContext& context);
GraphValue ReadGraphValue(const Value& value, ReadContext& context);

template <class T>
void FromGraphValue(const GraphValue& value, T& out) {
    using Stored = std::conditional_t<std::is_arithmetic_v<T>, double, T>;
    if (const Stored* stored = std::get_if<Stored>(&value)) out = static_cast<T>(*stored);
}

template <class T>
void FromGraphValue(const GraphValue& value, Ref<T>& out) {
    const Ref<Entity>* entity = std::get_if<Ref<Entity>>(&value);
    if (!entity || (out = entity->As<T>())) return;
    const Ref<Object> object = ObjectOf(*entity);
    if constexpr (std::is_same_v<T, Object>) {
        out = object;
    } else if (object) {
        out = object->GetComponent<T>();
    }
}

template <class T>
void FromGraphValue(const GraphValue& value, std::vector<Ref<T>>& out) {
    if (const auto* entities = std::get_if<std::vector<Ref<Entity>>>(&value)) {
        for (const Ref<Entity> entity : *entities) FromGraphValue(entity, out.emplace_back());
    }
}

template <class T>
GraphValue ToGraphValue(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<double>(value);
    } else if constexpr (kIsA<T, Ref>) {
        return Ref<Entity>::FromHandle(value.GetHandle());
    } else if constexpr (kIsA<T, std::vector>) {
        return std::vector<Ref<Entity>>(value.begin(), value.end());
    } else {
        return value;
    }
}

}  // namespace detail

/// A parameter of an action that content fills with a plain value or the name of a variable, or leaves unset. The
/// action reads and writes it with `Get` and `Set`.
///
/// `T` is a number, bool, `Vec3`, `Ref` or vector of `Ref`s. An object and its components stand for each other: a
/// variable given an object reads as a `Ref` to any component on it, and the other way round.
template <class T>
class Var {
public:
    Var() = default;
    explicit Var(T plain) : plain_(std::move(plain)) {}
    /// Bound to that variable unless content says otherwise: `Var<Ref<Object>> owner{"owner"}`.
    explicit Var(const char* variable) : variable_(variable) {}

    /// False when content gave neither a value nor a variable. A variable that is empty still counts as set.
    bool IsSet() const { return plain_ || !variable_.empty(); }

    void ReadFrom(const Value& value, ReadContext& context) {
        *this = Var();
        if (detail::NamesVariable(value, context)) {
            variable_ = value.AsString();
        } else {
            Read(value, plain_, context);
        }
    }

private:
    friend class GraphAction;

    std::optional<T> plain_;
    std::string variable_;
};

/// A parameter that names an event of the action's state, or a state to go to. It may be left unset.
class GraphEvent {
public:
    bool IsSet() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }

    void ReadFrom(const Value& value, ReadContext& context);

private:
    std::string name_;
};

}  // namespace engine
