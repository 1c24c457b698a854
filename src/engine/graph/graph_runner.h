#pragma once

#include "engine/graph/graph.h"

namespace engine {

/// Plays a graph while it is enabled. It enters the start state in the first graph phase after being enabled, never
/// inside `SetEnabled`. Disabling it stops its actions and puts its variables back to their initial values.
class GraphRunner : public Component {
public:
    /// A number, bool, `Vec3`, `Ref` or vector of `Ref`s.
    template <class T>
    void SetVariable(const std::string& name, const T& value) {
        variables_[name] = detail::ToGraphValue(value);
    }

    template <class T>
    T GetVariable(const std::string& name) const {
        T value{};
        detail::FromGraphValue(Load(name), value);
        return value;
    }

    /// Ignored when the current state has no transition for it, or is being left already.
    void SendEvent(const std::string& event);
    /// Empty before the graph has started and after it has ended.
    std::string_view StateName() const;

    void Validate() override;

    Ref<Graph> graph;
    /// Initial values of variables that stand for parts of this template or scene.
    std::map<std::string, Ref<Object>> objects;
    FIELDS(graph, objects)

private:
    friend class GraphAction;
    friend class GraphSystem;

    void OnEnable() override;
    void OnDisable() override;

    GraphValue Load(const std::string& name) const;
    void Advance();
    bool Step();
    void EnterNextAction();
    void LeaveState();

    const Graph::State* state_ = nullptr;
    std::optional<std::size_t> nextState_;
    std::vector<Polymorphic<GraphAction>> entered_;
    /// Actions of states that were left, kept until none of their code can be running.
    std::vector<Polymorphic<GraphAction>> retired_;
    std::map<std::string, GraphValue> variables_;
};

}  // namespace engine
