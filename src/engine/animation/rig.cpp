/*
 * Builds a rig from its written form and answers look-ups of its states by name. Reading goes
 * through structs that mirror the written fields, then turns state names into indices, so that
 * playing compares numbers. The names of all states are collected before any state is read, which
 * lets states and transitions refer to each other in any order. All clips, overlays included,
 * share one set of track numbers.
 */
#include "engine/animation/rig.h"

#include <sstream>

namespace engine {
namespace {

struct WrittenClip {
    Value keys;
    float length = 0;
    FIELDS(keys, length)
};

struct WrittenState : WrittenClip {
    std::vector<Rig::ClipEvent> events;
    bool loop = false;
    bool stay = false;
    bool still = false;
    Value next;
    Value like;
    FIELDS(keys, length, events, loop, stay, still, next, like)
};

struct WrittenTransition {
    std::vector<Value> from;
    Value to;
    std::string trigger;
    std::vector<Rig::Condition> when;
    float fade = 0.12f;
    FIELDS(from, to, trigger, when, fade)
};

}  // namespace

REGISTER_TYPE(Rig, Asset)

bool Rig::Condition::Holds(float value) const {
    switch (test) {
        // The comparison is exact, which suits flags and whole numbers better than eased values.
        case Test::Equal: return value == operand;
        case Test::NotEqual: return value != operand;
        case Test::Less: return value < operand;
        case Test::Greater: return value > operand;
    }
    return false;
}

void Rig::Condition::ReadFrom(const Value& value, ReadContext& /*context*/) {
    std::istringstream words(value.AsString());
    std::string sign;
    words >> parameter >> sign;
    // A bare "name" keeps the defaults and holds for anything but 0, while "!name" holds for 0
    // alone. The parts of a longer test are split at spaces.
    if (sign.empty() && parameter.starts_with('!')) {
        parameter.erase(0, 1);
        test = Test::Equal;
    } else if (!sign.empty()) {
        if ((sign != "==" && sign != "<" && sign != ">") || !(words >> operand)) {
            value.Fail("write a condition as \"name\", \"!name\" or \"name > 0.5\", with <, > or ==");
        }
        test = sign == "<" ? Test::Less : sign == ">" ? Test::Greater : Test::Equal;
    }
}

void Rig::ReadFrom(const Value& value, ReadContext& context) {
    RejectUnknownKeys(value, {"states", "rest", "entry", "transitions", "overlays"}, "Rig");
    const Value& written = value.At("states");
    for (const Value::Member& member : written.AsMap()) states.push_back({.name = member.key});

    const int rest = RequireState(value.At("rest"));
    entry = value.Find("entry") ? RequireState(value.At("entry")) : rest;
    // `ReadState` keeps a reference into `states`, so the list must not grow from here on.
    for (State& state : states) ReadState(state, written, rest, context);

    if (const Value* list = value.Find("transitions")) {
        for (const Value& transition : list->AsList()) transitions.push_back(ReadTransition(transition, context));
    }
    if (const Value* map = value.Find("overlays")) {
        for (const Value::Member& member : map->AsMap()) {
            const auto overlay = FromValue<WrittenClip>(member.value, context);
            // The animator wraps an overlay's time by its length, which must not be zero.
            if (overlay.length <= 0) member.value.Fail("an overlay needs a length");
            overlays.push_back(Clip::Read(overlay.keys, overlay.length, tracks));
        }
    }
}

void Rig::ReadState(State& state, const Value& all, int rest, ReadContext& context) {
    const Value& own = all.At(state.name);
    auto written = FromValue<WrittenState>(own, context);
    if (written.keys.IsNull() && !written.like.IsNull()) {
        // Starts from the other state's written fields, then reads this state's own over them.
        // Working from the written form makes the order of the states irrelevant. The other state
        // must have keys itself, so likenesses do not chain.
        written = FromValue<WrittenState>(all.At(states[RequireState(written.like)].name), context);
        if (written.keys.IsNull()) own.Fail("a state can only be like one that has keys of its own");
        Read(own, written, context);
    }
    state.clip = Clip::Read(written.keys, written.length, tracks);
    // Wrapping the time, counting laps and the normalized time all divide by this length.
    if (state.clip.Length() <= 0) own.Fail("a state needs a length or a key after the start");
    state.events = std::move(written.events);
    state.loop = written.loop;
    state.still = written.still;
    // A state that loops or stays keeps -1 and is left only by a transition or a call. Any other
    // goes on to `next`, or to the rest state when none is written.
    if (!written.loop && !written.stay) state.next = written.next.IsNull() ? rest : RequireState(written.next);
}

Rig::Transition Rig::ReadTransition(const Value& value, ReadContext& context) const {
    auto written = FromValue<WrittenTransition>(value, context);
    // With neither, it would be open at every step outside its own target state.
    if (written.trigger.empty() && written.when.empty()) value.Fail("a transition needs a trigger or a condition");
    Transition transition{{}, RequireState(value.At("to")), written.trigger, std::move(written.when), written.fade};
    for (const Value& name : written.from) transition.from.push_back(RequireState(name));
    return transition;
}

int Rig::FindState(std::string_view name) const {
    for (int i = 0; i < std::ssize(states); ++i) {
        if (states[i].name == name) return i;
    }
    return -1;
}

std::vector<std::string> Rig::StateNames() const {
    std::vector<std::string> names;
    for (const State& state : states) names.push_back(state.name);
    return names;
}

int Rig::RequireState(const Value& name) const {
    const int index = FindState(name.AsString());
    if (index < 0) name.Fail("there is no state '" + name.AsString() + "'; " + Suggest(name.AsString(), StateNames()));
    return index;
}

}  // namespace engine
