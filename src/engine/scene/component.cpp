/*
 * Passes a component's enabling and its routines on to the running application's world and
 * scheduler, so each call here throws when there is no application.
 */
#include "engine/routine/scheduler.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(Component, Reflected, SetEnabled)

void Component::SetEnabled(bool enabled) {
    App().GetWorld().SetEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!object_->IsActiveInHierarchy()) {
        // During shutdown the refusal is silent; the caller gets an empty handle either way.
        if (!App().IsShuttingDown()) App().ReportError("a routine can't start on an inactive object", this);
        return {};
    }
    return App().GetScheduler().Start(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(std::string_view name) {
    App().GetScheduler().Stop(*this, name);
}

}  // namespace engine
