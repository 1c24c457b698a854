#include "engine/routine/scheduler.h"

#include <algorithm>

#include "engine/scene/application.h"
#include "engine/scene/object.h"

namespace engine {
namespace detail {

/// One started routine with the chain of routines it is awaiting. A stopped fiber is only marked: its frames are freed
/// between passes, when none of them can be running.
struct Fiber {
    bool IsAlive() const {
        const Component* component = owner.Get();
        return !finished && component && component->RoutineEpoch() == epoch;
    }

    Routine root;
    Ref<Component> owner;
    std::uint32_t epoch = 0;
    std::string name;
    Frame* current = nullptr;
    Wait* wait = nullptr;
    std::int64_t waitFrame = 0;
    bool waitsForEndOfFrame = false;
    bool finished = false;
};

void Frame::Call(Frame& callee) {
    callee.fiber = fiber;
    callee.caller = this;
    fiber->current = &callee;
}

}  // namespace detail

namespace {

using detail::Fiber;
using detail::Frame;

/// Calls and returns go through this loop, not from frame to frame, so the stack stays flat and a stop is seen at each.
void Run(Fiber& fiber) {
    fiber.wait = nullptr;
    while (!fiber.wait && fiber.IsAlive()) {
        Frame& frame = *fiber.current;
        frame.coroutine.resume();
        if (!frame.coroutine.done()) continue;

        fiber.current = frame.caller;
        if (frame.caller) continue;
        fiber.finished = true;
        if (frame.error) Guarded(fiber.owner.Get(), [&] { std::rethrow_exception(frame.error); });
    }
}

/// Cuts off the frames whose own component is gone, and says whether there were any.
bool AbandonOrphans(Fiber& fiber) {
    const Frame* outermost = nullptr;
    for (const Frame* frame = fiber.current; frame; frame = frame->caller) {
        if (frame->subject.slot != 0 && !detail::Lookup(frame->subject)) outermost = frame;
    }
    if (!outermost) return false;
    fiber.current = outermost->caller;
    if (!fiber.current) fiber.finished = true;
    return true;
}

void Poll(Fiber& fiber) {
    try {
        if (AbandonOrphans(fiber) || fiber.wait->IsOver()) Run(fiber);
    } catch (...) {
        fiber.finished = true;
        ReportCurrentException(fiber.owner.Get());
    }
}

}  // namespace

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
    const auto fiber =
        std::make_shared<Fiber>(Fiber{std::move(routine), &owner, owner.RoutineEpoch(), std::move(name)});
    fiber->current = &fiber->root.GetFrame();
    fiber->current->fiber = fiber.get();
    fibers_.push_back(fiber);
    Run(*fiber);
    return RoutineHandle(fiber);
}

void Scheduler::Stop(const Component& owner, std::string_view name) {
    for (const auto& fiber : fibers_) {
        if (fiber->owner == &owner && fiber->name == name) fiber->finished = true;
    }
}

void Scheduler::ResumeAll() {
    const std::int64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < fibers_.size(); ++i) {
        Fiber& fiber = *fibers_[i];
        if (fiber.IsAlive() && !fiber.waitsForEndOfFrame && fiber.waitFrame != frame) Poll(fiber);
    }
}

void Scheduler::ResumeAtEndOfFrame() {
    bool anyFinished = false;
    for (std::size_t i = 0, count = fibers_.size(); i < count; ++i) {
        Fiber& fiber = *fibers_[i];
        if (fiber.waitsForEndOfFrame && fiber.IsAlive()) Poll(fiber);
        anyFinished |= !fiber.IsAlive();
    }
    if (anyFinished) DropFinished();
}

// The frames are freed only once the list is whole again, because their locals' destructors may start routines.
void Scheduler::DropFinished() {
    const auto finished = std::ranges::stable_partition(fibers_, &Fiber::IsAlive);
    const std::vector dropped(finished.begin(), finished.end());
    fibers_.erase(finished.begin(), finished.end());
}

void Scheduler::Clear() {
    const auto dropped = std::exchange(fibers_, {});
}

void Wait::Begin(Fiber& fiber) {
    fiber.wait = this;
    fiber.waitFrame = Time::FrameCount();
    fiber.waitsForEndOfFrame = endsWithThisFrame_;
}

WaitSeconds::WaitSeconds(float seconds) : end_(Time::Elapsed() + seconds) {}
bool WaitSeconds::IsOver() {
    return Time::Elapsed() >= end_;
}

WaitRealSeconds::WaitRealSeconds(float seconds) : end_(Time::UnscaledElapsed() + seconds) {}
bool WaitRealSeconds::IsOver() {
    return Time::UnscaledElapsed() >= end_;
}

bool RoutineHandle::IsRunning() const {
    const auto fiber = fiber_.lock();
    return fiber && fiber->IsAlive();
}

void RoutineHandle::Stop() {
    if (const auto fiber = fiber_.lock()) fiber->finished = true;
}

}  // namespace engine
