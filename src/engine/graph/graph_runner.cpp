/*
 * Plays a graph one small step at a time. In the graph phase the system calls `Advance` on the
 * enabled runners, and `Advance` repeats `Step` until nothing is due. A change of state is only
 * noted in `nextState_`, by an event or by a state whose actions have all finished, and the next
 * `Step` carries it out.
 */
#include "engine/graph/graph_runner.h"

#include <algorithm>

#include "engine/scene/roster.h"

namespace engine {
namespace {

constexpr int kMaxStepsWithoutWaiting = 2000;

}  // namespace

class GraphSystem {
public:
    GraphSystem() {
        App().AddSystem(Phase::Graphs, [this] { runners.ForEach([](GraphRunner& runner) { runner.Advance(); }); });
    }

    Roster<GraphRunner> runners;
};

void GraphRunner::SendEvent(const std::string& event) {
    // The first matching event wins: later ones are dropped until the noted change has been made.
    if (!state_ || nextState_) return;
    const auto transition = state_->transitions.find(event);
    if (transition != state_->transitions.end()) nextState_ = transition->second;
}

std::string_view GraphRunner::StateName() const {
    return state_ ? std::string_view(state_->name) : std::string_view();
}

void GraphRunner::Validate() {
    for (const auto& entry : objects) {
        if (graph && graph->InitialValues().contains(entry.first)) continue;
        throw Error("'objects' names '" + entry.first + "': declare it under the graph's 'variables'");
    }
}

void GraphRunner::OnEnable() {
    App().Service<GraphSystem>().runners.Add(this);
    nextState_ = 0;
}

void GraphRunner::OnDisable() {
    App().Service<GraphSystem>().runners.Remove(this);
    LeaveState();
    nextState_.reset();
    variables_.clear();
}

GraphValue GraphRunner::Load(const std::string& name) const {
    // A value stored at run time hides the object given to this runner, which in turn hides the
    // graph's initial value.
    if (variables_.contains(name)) return variables_.at(name);
    if (objects.contains(name)) return detail::ToGraphValue(objects.at(name));
    if (graph && graph->InitialValues().contains(name)) return graph->InitialValues().at(name);
    return {};
}

void GraphRunner::Advance() {
    retired_.clear();
    for (int steps = 0; graph && Step(); ++steps) {
        if (steps < kMaxStepsWithoutWaiting || !state_) continue;
        // Copied because `LeaveState` clears `state_`. With `nextState_` empty as well, the graph
        // stays stopped after the throw until it is enabled again.
        const std::string name = state_->name;
        LeaveState();
        nextState_.reset();
        throw Error(graph->Path() + " goes round through '" + name + "' without ever waiting: give the loop a Wait");
    }
}

/// Does the one thing that is due, and says whether there was any.
bool GraphRunner::Step() {
    if (nextState_) {
        LeaveState();
        // `nextState_` is emptied as it is read, so that the new state's own actions can send
        // events.
        state_ = &graph->States()[*std::exchange(nextState_, std::nullopt)];
        return true;
    }
    if (!state_) return false;

    // True when nothing has been entered yet, so a new state starts its first action at once.
    const bool idle = std::ranges::all_of(entered_, [](const auto& action) { return action->finished_; });
    if (entered_.size() < state_->actions.size() && (idle || state_->together)) {
        EnterNextAction();
        return true;
    }
    if (!idle) return false;
    // Read before `LeaveState` clears `state_`. With no next state `nextState_` stays empty and
    // the graph ends.
    nextState_ = state_->next;
    LeaveState();
    return true;
}

void GraphRunner::EnterNextAction() {
    // The index is taken before the list grows: with one action entered, this copies `actions[1]`.
    GraphAction& action = *entered_.emplace_back(state_->actions[entered_.size()]);
    action.runner_ = this;
    try {
        action.OnEnter();
    } catch (...) {
        ReportCurrentException(this);
        action.Finish();
    }
}

void GraphRunner::LeaveState() {
    StopAllRoutines();
    for (Polymorphic<GraphAction>& action : entered_) {
        action->retired_ = true;
        retired_.push_back(std::move(action));
    }
    entered_.clear();
    state_ = nullptr;
}

REGISTER_TYPE(GraphRunner, Component, SendEvent)

}  // namespace engine
