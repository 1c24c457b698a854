#pragma once

#include "engine/graph/variable.h"

namespace engine {

class GraphRunner;

/// One step of a graph's state. Its `FIELDS` are its parameters; register it with `REGISTER_TYPE(Mine, GraphAction)`.
/// A fresh copy is made whenever its turn comes, and is dropped soon after the state is left.
///
/// An action ends by calling `Finish` or `Send`, at once or later. The graph moves on only after the caller has
/// returned. An action that throws counts as finished, so that a fault does not leave the game waiting.
class GraphAction : public Entity {
public:
    /// Public, like `Send`, for callbacks: `OnComplete(Owned(this, &GraphAction::Finish))`.
    void Finish() { finished_ = true; }
    /// Leaves the state by the event's transition. An unset event finishes the action instead.
    void Send(const GraphEvent& event);

protected:
    virtual void OnEnter() = 0;

    /// Runs the routine at once and finishes when it ends. It is stopped when the state is left or the graph disabled.
    void FinishAfter(Routine routine);

    /// The object that carries the graph.
    Ref<Object> GetObject() const;

    /// Zero, false or none for a parameter that is unset or a variable that is empty.
    template <class T>
    T Get(const Var<T>& parameter) const {
        T value = parameter.plain_.value_or(T{});
        if (!parameter.variable_.empty()) detail::FromGraphValue(Load(parameter.variable_), value);
        return value;
    }

    /// Does nothing unless the parameter names a variable.
    template <class T>
    void Set(const Var<T>& parameter, const std::type_identity_t<T>& value) {
        if (!parameter.variable_.empty()) Store(parameter.variable_, detail::ToGraphValue(value));
    }

    GraphValue Load(const std::string& variable) const;
    void Store(const std::string& variable, GraphValue value);

private:
    friend class GraphRunner;

    Routine RunAndFinish(Routine routine);

    GraphRunner* runner_ = nullptr;
    bool finished_ = false;
    bool retired_ = false;
};

}  // namespace engine
