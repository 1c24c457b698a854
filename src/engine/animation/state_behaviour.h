#pragma once

#include <string_view>

#include "engine/data/types.h"

namespace engine {

class Animator;

struct StateInfo {
    std::string_view name;
    /// Of the state's clip, in seconds.
    float length = 0;
    /// Time in the state over its length. It goes on past 1 in a state that loops or stays.
    float normalizedTime = 0;
};

/// Code that runs with one state of one `Animator`, which has its own copy. Register a kind with
/// `REGISTER_TYPE(Kind, StateBehaviour)` and list it in the animator's `behaviours`.
class StateBehaviour : public Reflected {
public:
    virtual void OnStateEnter(Animator& /*animator*/, const StateInfo& /*info*/) {}
    /// After each step in the state.
    virtual void OnStateUpdate(Animator& /*animator*/, const StateInfo& /*info*/) {}
    /// As the fade into the next state starts, before that one is entered. Not when the animator is disabled.
    virtual void OnStateExit(Animator& /*animator*/, const StateInfo& /*info*/) {}
};

}  // namespace engine
