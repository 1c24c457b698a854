#pragma once

#include "engine/data/types.h"
#include "engine/routine/event.h"

namespace engine {

/// Calls that content has tied to an event. One is written `Type.Operation`, which finds the nearest `Type` on or above
/// the object, or `{call: Type.Operation, target: Name, argument: value}`; several are a list.
class Bindings {
public:
    /// Operations without an argument of their own get `argument`.
    void Invoke(const Argument& argument = {}) const;
    bool IsEmpty() const { return calls_.empty(); }

    void ReadFrom(const Value& value, ReadContext& context);
    void Repoint(const CopyMap& copies);

private:
    struct Call {
        Ref<Entity> target;
        const Operation* operation = nullptr;
        std::optional<Argument> argument;
    };

    static Call ReadCall(const Value& value, ReadContext& context);

    std::vector<Call> calls_;
};

/// An event, with one parameter at most, that is also a field: content binds operations to it, code subscribes.
template <class... Parameters>
class BoundEvent : public Event<Parameters...> {
public:
    void Raise(Parameters... arguments) const {
        bindings_.Invoke(Pack(arguments...));
        Event<Parameters...>::Raise(arguments...);
    }

    void ReadFrom(const Value& value, ReadContext& context) { bindings_.ReadFrom(value, context); }
    void Repoint(const CopyMap& copies) { bindings_.Repoint(copies); }

private:
    static Argument Pack() { return {}; }
    template <class T>
    static Argument Pack(const Ref<T>& entity) {
        return {{}, Ref<Entity>::FromHandle(entity.GetHandle())};
    }
    template <class T>
    static Argument Pack(const T& value) {
        return {ToValue(value), {}};
    }

    Bindings bindings_;
};

}  // namespace engine
