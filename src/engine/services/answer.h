#pragma once

#include <chrono>
#include <future>
#include <utility>

#include "engine/routine/routine.h"
#include "engine/scene/application.h"

namespace engine {

/// What a service will answer from another thread:
///
///     const auto answer = service.CheckDependencies();
///     co_await answer.Arrival();
///     if (answer.Get()) ...
template <class T>
class Answer {
public:
    explicit Answer(std::shared_future<T> future) : future_(std::move(future)) {}

    /// Looks once a frame. With a fixed step the answer always arrives on the next frame.
    Routine Arrival() const { return Await(future_); }
    const T& Get() const { return future_.get(); }

private:
    static Routine Await(std::shared_future<T> future);

    std::shared_future<T> future_;
};

/// Runs `work` on a thread of its own.
template <class Work>
auto AnswerLater(Work work) {
    return Answer(std::async(std::launch::async, std::move(work)).share());
}

template <class T>
Routine Answer<T>::Await(std::shared_future<T> future) {
    do {
        co_await NextFrame();
        if (App().IsDeterministic()) future.wait();
    } while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
}

}  // namespace engine
