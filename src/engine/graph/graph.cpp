/*
 * Reads a graph from content and checks the names in it as it goes. Graph::ReadFrom reads the
 * variables first, then gives their names and those of the states to a GraphReader, which builds
 * one state at a time. The reader passes itself as the context's resolver, and that is how
 * GraphEvent and NamesVariable, called from inside an action's fields, find their way back to it.
 * Transitions and next are stored as indexes of states, so the states must stay in written order.
 */
#include "engine/graph/graph.h"

#include <algorithm>

namespace engine {
namespace {

// A text that begins with '/' is left to be read as a reference to an object.
bool IsVariableName(const Value& value) {
    return value.IsString() && !value.AsString().starts_with('/');
}

/// Reads one graph. It stands in as the resolver so that the parameters of actions can check their names with it.
class GraphReader final : public ReferenceResolver {
public:
    GraphReader(const Value& states, const std::map<std::string, GraphValue>& variables, ReadContext& outer)
        : outer_(outer) {
        // The names are collected before any state is read, so a state can lead to one written
        // later.
        for (const Value::Member& state : states.AsMap()) stateNames_.push_back(state.key);
        for (const auto& variable : variables) variableNames_.push_back(variable.first);
    }

    static GraphReader& Of(const Value& where, ReadContext& context) {
        auto* reader = dynamic_cast<GraphReader*>(context.resolver);
        if (!reader) where.Fail("variables and events can only be named inside a graph");
        return *reader;
    }

    Graph::State ReadState(const Value::Member& written) {
        state_ = {.name = written.key};
        // The default next is the state written below. With states a, b and c, reading a gives
        // index 1, while reading c reaches the end and leaves next unset by this step. The name
        // must be in stateNames_, since the + 1 steps past the position found.
        const auto following = std::ranges::find(stateNames_, written.key) + 1;
        if (following != stateNames_.end()) state_.next = following - stateNames_.begin();
        if (written.value.IsMap()) {
            ReadLongForm(written.value);
        } else {
            ReadActions(written.value);
        }
        return std::move(state_);
    }

    void CheckVariable(const Value& name) const {
        if (std::ranges::count(variableNames_, name.AsString()) > 0) return;
        name.Fail("no variable '" + name.AsString() + "' is declared under 'variables'; " +
                  Suggest(name.AsString(), variableNames_));
    }

    // An entry under 'on' wins. Without one the event's name must itself be a state, so Goto: b
    // leads to state b with nothing more written.
    void ConnectEvent(const Value& name) {
        if (!state_.transitions.contains(name.AsString())) state_.transitions[name.AsString()] = StateIndex(name);
    }

private:
    Ref<Entity> Resolve(const Value& reference, const ReferenceType& type) override {
        return outer_.Resolver(reference).Resolve(reference, type);
    }
    Ref<Entity> ResolveEnclosing(const Value& where, const ReferenceType& type) override {
        return outer_.Resolver(where).ResolveEnclosing(where, type);
    }

    std::size_t StateIndex(const Value& name) const {
        const auto found = std::ranges::find(stateNames_, name.AsString());
        if (found == stateNames_.end()) {
            name.Fail("'" + name.AsString() + "' is neither a state nor an event under this state's 'on'; " +
                      Suggest(name.AsString(), stateNames_));
        }
        return static_cast<std::size_t>(found - stateNames_.begin());
    }

    void ReadLongForm(const Value& map) {
        RejectUnknownKeys(map, {"steps", "together", "next", "on"}, "a state");
        if (const Value* next = map.Find("next")) state_.next = StateIndex(*next);
        // Read before the actions, because ConnectEvent looks for these entries while the actions
        // are being read.
        if (const Value* on = map.Find("on")) {
            for (const auto& [event, state] : on->AsMap()) state_.transitions[event] = StateIndex(state);
        }
        const Value* steps = map.Find("steps");
        const Value* together = map.Find("together");
        if (steps && together) together->Fail("a state has either 'steps' or 'together'; split it in two");
        state_.together = together != nullptr;
        if (steps || together) ReadActions(steps ? *steps : *together);
    }

    void ReadActions(const Value& value) {
        if (value.IsList()) {
            // Nested lists are flattened into one run of actions.
            for (const Value& entry : value.AsList()) ReadActions(entry);
        } else if (!value.IsNull()) {
            ReadContext context{.strict = true, .resolver = this};
            state_.actions.emplace_back().ReadFrom(WithNamedParameters(value), context);
        }
    }

    /// Spells `Wait: 0.5` out as `Wait: {seconds: 0.5}`.
    static Value WithNamedParameters(Value action) {
        if (!action.IsMap() || action.AsMap().size() != 1) return action;
        auto& [name, parameters] = action.AsMap()[0];
        if (parameters.IsMap() || parameters.IsNull()) return action;
        // The value goes to the first name listed, and an action's own fields are listed ahead of
        // inherited ones. A bare name or an empty body has already been returned unchanged.
        const std::vector<std::string> fields = TypeInfo::Require(name, action).AllFieldNames();
        if (fields.empty()) action.Fail("'" + name + "' takes no parameters");
        Value named;
        named.Set(fields[0], parameters);
        // Without this, errors about the spelled-out parameters would have no file or line.
        named.location = action.location;
        parameters = named;
        return action;
    }

    ReadContext& outer_;
    std::vector<std::string> stateNames_;
    std::vector<std::string> variableNames_;
    Graph::State state_;
};

std::map<std::string, GraphValue> ReadVariables(const Value& written, ReadContext& context) {
    std::map<std::string, GraphValue> variables;
    if (written.IsList()) {
        for (const Value& name : written.AsList()) variables[name.AsString()] = {};
    } else {
        // A text goes straight to an object reference here, so a variable can't start as a copy of
        // another.
        for (const auto& [name, value] : written.AsMap()) variables[name] = detail::ReadGraphValue(value, context);
    }
    return variables;
}

}  // namespace

GraphValue detail::ReadGraphValue(const Value& value, ReadContext& context) {
    if (value.IsNull()) return {};
    if (value.IsBool()) return ToGraphValue(value.AsBool());
    // Whole numbers are stored as reals, so 3 becomes 3.0.
    if (value.IsNumber()) return value.AsReal();
    if (value.IsList()) return FromValue<Vec3>(value, context);
    return ToGraphValue(FromValue<Ref<Object>>(value, context));
}

Ref<Object> detail::ObjectOf(Ref<Entity> entity) {
    const Ref<Component> component = entity.As<Component>();
    return component ? component->GetObject() : entity.As<Object>();
}

// False means a plain value; an undeclared name throws instead of returning false.
bool detail::NamesVariable(const Value& value, ReadContext& context) {
    if (IsVariableName(value)) GraphReader::Of(value, context).CheckVariable(value);
    return IsVariableName(value);
}

void GraphEvent::ReadFrom(const Value& value, ReadContext& context) {
    name_ = value.IsNull() ? "" : value.AsString();
    if (IsSet()) GraphReader::Of(value, context).ConnectEvent(value);
}

void Graph::ReadFrom(const Value& value, ReadContext& context) {
    RejectUnknownKeys(value, {"variables", "states"}, "a graph");
    if (const Value* variables = value.Find("variables")) initialValues_ = ReadVariables(*variables, context);
    const Value& states = value.At("states");
    if (states.AsMap().empty()) states.Fail("a graph needs at least one state");
    GraphReader reader(states, initialValues_, context);
    // The indexes handed out by the reader match positions in states_ only because both follow the
    // map's order.
    for (const Value::Member& state : states.AsMap()) states_.push_back(reader.ReadState(state));
}

REGISTER_TYPE(Graph, Asset)

}  // namespace engine
