/*
 * Defines the general-purpose steps a graph can name: waiting, changing state, and setting, adding
 * to or comparing values. Operand, VariableName and GraphEvent check their names against the
 * enclosing graph while content is read; the actions do their work later, in OnEnter, and end by
 * finishing or by sending an event.
 */
#include "engine/graph/graph_action.h"

namespace engine::actions {
namespace {

/// A variable's name, or a plain value of any kind.
struct Operand {
    // An empty variable marks a plain value. A text such as score must be a declared variable,
    // while 3 or /door goes to ReadGraphValue.
    void ReadFrom(const Value& value, ReadContext& context) {
        if (detail::NamesVariable(value, context)) {
            variable = value.AsString();
        } else {
            plain = detail::ReadGraphValue(value, context);
        }
    }

    std::string variable;
    GraphValue plain;
};

struct VariableName {
    void ReadFrom(const Value& value, ReadContext& context) {
        if (!detail::NamesVariable(value, context)) value.Fail("expected the name of a variable");
        name = value.AsString();
    }

    std::string name;
};

}  // namespace

class Wait : public GraphAction {
public:
    Var<float> seconds;
    FIELDS(seconds)

private:
    void OnEnter() override { FinishAfter(Pass()); }
    Routine Pass() { co_await WaitSeconds(Get(seconds)); }
};

class Goto : public GraphAction {
public:
    GraphEvent state;
    FIELDS(state)

private:
    void OnEnter() override { Send(state); }
};

class Set : public GraphAction {
public:
    VariableName variable;
    Operand value;
    FIELDS(variable, value)

private:
    void OnEnter() override {
        Store(variable.name, value.variable.empty() ? value.plain : Load(value.variable));
        Finish();
    }
};

class Add : public GraphAction {
public:
    Var<double> variable;
    Var<double> amount{1.0};
    FIELDS(variable, amount)

private:
    void OnEnter() override {
        // Set is the inherited member here, not the action class of that name, as class scope is
        // searched first.
        Set(variable, Get(variable) + Get(amount));
        Finish();
    }
};

class Compare : public GraphAction {
public:
    Var<double> value;
    Var<double> to;
    GraphEvent less;
    GraphEvent equal;
    GraphEvent greater;
    FIELDS(value, to, less, equal, greater)

private:
    // With value 3 and to 5 this sends less; equal is what remains when neither comparison holds.
    void OnEnter() override { Send(Get(value) < Get(to) ? less : Get(value) > Get(to) ? greater : equal); }
};

REGISTER_TYPE(Wait, GraphAction)
REGISTER_TYPE(Goto, GraphAction)
REGISTER_TYPE(Set, GraphAction)
REGISTER_TYPE(Add, GraphAction)
REGISTER_TYPE(Compare, GraphAction)

}  // namespace engine::actions
