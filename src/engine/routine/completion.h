#pragma once

#include <variant>

#include "engine/routine/routine.h"

namespace engine {

/// The meeting point of a callback and the routine that waits for it. Copies share one state, so the callback stays
/// safe to call after the routine has been stopped. The first completion holds; later ones are ignored.
///
///     Completion<int> picked;
///     popup->Open(picked.Callback());
///     const int choice = co_await picked;
template <class T = void>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using State = std::shared_ptr<std::optional<Stored>>;

public:
    bool IsDone() const { return state_->has_value(); }
    /// Throws when not done.
    const Stored& Result() const { return state_->value(); }

    template <class... Arguments>
    void Complete(Arguments&&... arguments) const {
        if (!IsDone()) state_->emplace(Stored{std::forward<Arguments>(arguments)...});
    }

    /// A callable that completes this. Its arguments make the `T` (several fill a pair or an aggregate); for
    /// `Completion<void>` they are ignored.
    auto Callback() const {
        return [self = *this]([[maybe_unused]] const auto&... arguments) {
            if constexpr (std::is_void_v<T>) {
                self.Complete();
            } else {
                self.Complete(arguments...);
            }
        };
    }

    class Awaiter final : public Wait {
    public:
        explicit Awaiter(State state) : state_(std::move(state)) {}

        bool await_ready() { return IsOver(); }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) return **state_;
        }

    private:
        bool IsOver() override { return state_->has_value(); }

        State state_;
    };

    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    State state_ = std::make_shared<std::optional<Stored>>();
};

}  // namespace engine
