#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/content/asset.h"

namespace engine {

/// The states of a kind of figure, their clips, and what leads from one to another (docs/animation.md).
class Rig : public Asset {
public:
    struct ClipEvent {
        float t = 0;
        std::string name;
        FIELDS(t, name)
    };

    struct State {
        std::string name;
        Clip clip;
        std::vector<ClipEvent> events;
        bool loop = false;
        /// The overlays fade out in this state.
        bool still = false;
        /// Where the state leads when its clip ends; -1 holds the last pose.
        int next = -1;
    };

    /// A test of a parameter, written "name", "!name", or "name > 0.5" with <, > or ==.
    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater };

        std::string parameter;
        Test test = Test::NotEqual;
        float operand = 0;

        bool Holds(float value) const;
        void ReadFrom(const Value& value, ReadContext& context);
    };

    struct Transition {
        /// Empty for any state.
        std::vector<int> from;
        int to = 0;
        std::string trigger;
        std::vector<Condition> when;
        float fade = 0;
    };

    void ReadFrom(const Value& value, ReadContext& context);

    /// -1 when there is none.
    int FindState(std::string_view name) const;
    std::vector<std::string> StateNames() const;

    std::vector<State> states;
    int entry = 0;
    /// Tried in order.
    std::vector<Transition> transitions;
    /// Loops that are added to whatever state is playing: breath, blinking, wing beats.
    std::vector<Clip> overlays;
    TrackNames tracks;

private:
    int RequireState(const Value& name) const;
    void ReadState(State& state, const Value& all, int rest, ReadContext& context);
    Transition ReadTransition(const Value& value, ReadContext& context) const;
};

}  // namespace engine
