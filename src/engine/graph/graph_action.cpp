/*
 * Gives an action its way back to the runner that entered it, for variables, events and routines.
 * Once the action is retired, sending, storing and starting routines do nothing, so a late
 * callback cannot disturb the state that came after.
 */
#include "engine/graph/graph_action.h"

#include "engine/graph/graph_runner.h"

namespace engine {

void GraphAction::Send(const GraphEvent& event) {
    if (!event.IsSet()) return Finish();
    if (!retired_) runner_->SendEvent(event.Name());
}

void GraphAction::FinishAfter(Routine routine) {
    if (!retired_) runner_->StartRoutine(RunAndFinish(std::move(routine)));
}

Routine GraphAction::RunAndFinish(Routine routine) {
    try {
        co_await routine;
    } catch (...) {
        ReportCurrentException(runner_);
    }
    // Reached after a throw too, so a failed routine does not hold up the graph.
    Finish();
}

Ref<Object> GraphAction::GetObject() const {
    return runner_->GetObject();
}

GraphValue GraphAction::Load(const std::string& variable) const {
    return runner_->Load(variable);
}

void GraphAction::Store(const std::string& variable, GraphValue value) {
    if (!retired_) runner_->variables_[variable] = std::move(value);
}

REGISTER_TYPE(GraphAction, Reflected)

}  // namespace engine
