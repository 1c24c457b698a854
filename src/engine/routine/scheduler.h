#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Component;

/// Runs every started routine, in the order in which they were started. Components are its only callers.
class Scheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    void Stop(const Component& owner, std::string_view name);

    void ResumeAll();
    void ResumeAtEndOfFrame();
    void Clear();

private:
    void DropFinished();

    std::vector<std::shared_ptr<detail::Fiber>> fibers_;
};

}  // namespace engine
