#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/ref.h"

namespace engine {

template <class T>
class Task;

/// A sequence of steps with waits between them. It does nothing until it is given to `Component::StartRoutine` or
/// awaited by another routine. Take parameters by value, and never write one as a lambda with captures.
///
/// A routine stops when its owner's object is deactivated or destroyed. One that is stopped from inside itself goes on
/// up to its next wait. An awaited member routine whose own component is destroyed ends, and its caller goes on.
using Routine = Task<void>;

namespace detail {

struct Fiber;

/// What every routine's frame knows: who awaits it, and whose member function it is.
struct Frame {
    Frame() = default;
    template <class Self, class... Parameters>
    explicit Frame(Self& self, Parameters&...) {
        if constexpr (std::is_convertible_v<Self*, const Entity*>) subject = self.GetHandle();
    }

    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    /// Makes `callee` the frame that the fiber resumes next.
    void Call(Frame& callee);

    std::coroutine_handle<> coroutine;
    Fiber* fiber = nullptr;
    Frame* caller = nullptr;
    Handle subject;
    std::exception_ptr error;
};

template <class T>
struct Promise : Frame {
    using Frame::Frame;
    Task<T> get_return_object() { return Task<T>(*this); }
    void return_value(T value) { result = std::move(value); }

    std::optional<T> result;
};

template <>
struct Promise<void> : Frame {
    using Frame::Frame;
    Routine get_return_object();
    void return_void() {}
};

}  // namespace detail

/// A routine that ends with `co_return value`; `co_await` gives that value to its caller.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;

    explicit Task(promise_type& promise) : promise_(&promise) {
        promise.coroutine = std::coroutine_handle<promise_type>::from_promise(promise);
    }
    Task(Task&& other) noexcept : promise_(std::exchange(other.promise_, nullptr)) {}
    Task& operator=(Task&&) = delete;
    ~Task() {
        if (promise_) promise_->coroutine.destroy();
    }

    bool await_ready() const { return false; }
    template <class Caller>
    void await_suspend(std::coroutine_handle<Caller> caller) {
        caller.promise().Call(*promise_);
    }
    T await_resume() {
        if (promise_->error) std::rethrow_exception(promise_->error);
        if constexpr (!std::is_void_v<T>) {
            if (!promise_->result) throw Error("an awaited routine's component was destroyed before it had a result");
            return std::move(*promise_->result);
        }
    }

    detail::Frame& GetFrame() const { return *promise_; }

private:
    promise_type* promise_;
};

inline Routine detail::Promise<void>::get_return_object() {
    return Routine(*this);
}

/// The base of everything a routine can wait for. It is asked once a frame, from the frame after the wait began.
class [[nodiscard]] Wait {
public:
    virtual bool IsOver() = 0;

    bool await_ready() { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> routine) {
        Begin(*routine.promise().fiber);
    }
    void await_resume() {}

protected:
    ~Wait() = default;

    bool endsWithThisFrame_ = false;

private:
    void Begin(detail::Fiber& fiber);
};

class NextFrame final : public Wait {
    bool IsOver() override { return true; }
};

/// Until this frame has been drawn.
class EndOfFrame final : public Wait {
public:
    EndOfFrame() { endsWithThisFrame_ = true; }

private:
    bool IsOver() override { return true; }
};

/// Scaled time: it stands still while the time scale is 0. Always waits at least one frame.
class WaitSeconds final : public Wait {
public:
    explicit WaitSeconds(float seconds);

private:
    bool IsOver() override;

    double end_;
};

class WaitRealSeconds final : public Wait {
public:
    explicit WaitRealSeconds(float seconds);

private:
    bool IsOver() override;

    double end_;
};

/// Does not wait at all when the condition already holds. The condition may capture the routine's locals.
template <class Condition>
class WaitUntil final : public Wait {
public:
    explicit WaitUntil(Condition condition) : condition_(std::move(condition)) {}

    bool await_ready() { return IsOver(); }

private:
    bool IsOver() override { return static_cast<bool>(condition_()); }

    Condition condition_;
};

template <class Condition>
auto WaitWhile(Condition condition) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); });
}

/// A started routine. Awaiting it waits until it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::Fiber> fiber) : fiber_(std::move(fiber)) {}

    bool IsRunning() const;
    /// Nothing when it is not running.
    void Stop();

    auto operator co_await() const {
        return WaitUntil([handle = *this] { return !handle.IsRunning(); });
    }

private:
    std::weak_ptr<detail::Fiber> fiber_;
};

}  // namespace engine
