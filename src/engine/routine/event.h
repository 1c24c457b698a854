#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

/// Records the exception being handled on the `Application`, with the path of `culprit` when it has one.
void ReportCurrentException(const Entity* culprit);

/// Runs `call`. An error ends only that call.
template <class Call>
void Guarded(const Entity* culprit, Call&& call) {
    try {
        call();
    } catch (...) {
        ReportCurrentException(culprit);
    }
}

/// Wraps a callback, or a member function of `owner`, so that it does nothing once `owner` is destroyed. Use it for
/// every callback that captures `this` and is kept by someone else.
template <class Owner, class Callback>
auto Owned(Owner* owner, Callback callback) {
    return [ref = Ref<Owner>(owner), callback = std::move(callback)](auto&&... arguments) mutable {
        if (!ref) return;
        if constexpr (std::is_member_function_pointer_v<Callback>) {
            (ref.Get()->*callback)(std::forward<decltype(arguments)>(arguments)...);
        } else {
            callback(std::forward<decltype(arguments)>(arguments)...);
        }
    };
}

/// A multicast event. A subscription ends with its owner. Handlers may subscribe and unsubscribe while it is raised;
/// an error in one does not keep the others from running. A copy starts with no subscribers.
template <class... Parameters>
class Event {
public:
    using Handler = std::function<void(Parameters...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    void Subscribe(Ref<Entity> owner, Handler handler) {
        std::erase_if(subscriptions_, [](const auto& subscription) { return !subscription->owner; });
        subscriptions_.push_back(std::make_shared<Subscription>(Subscription{owner, std::move(handler)}));
    }

    template <class Owner, class Member>
        requires std::is_member_function_pointer_v<Member>
    void Subscribe(Owner* owner, Member member) {
        Subscribe(owner, Handler([owner, member](Parameters... arguments) { (owner->*member)(arguments...); }));
    }

    /// Ends every subscription of `owner`.
    void Unsubscribe(Ref<Entity> owner) {
        for (const auto& subscription : subscriptions_) {
            if (subscription->owner == owner) subscription->owner = nullptr;
        }
    }

    void Clear() {
        for (const auto& subscription : subscriptions_) subscription->owner = nullptr;
    }

    void Raise(Parameters... arguments) const {
        const auto current = subscriptions_;
        for (const auto& subscription : current) {
            if (const Entity* owner = subscription->owner.Get()) {
                Guarded(owner, [&] { subscription->handler(arguments...); });
            }
        }
    }

private:
    struct Subscription {
        Ref<Entity> owner;
        Handler handler;
    };

    std::vector<std::shared_ptr<Subscription>> subscriptions_;
};

}  // namespace engine
