/*
 * Turns the events fed since the last frame into this frame's list and pointer state, which the
 * queries then read.
 */
#include "engine/scene/input.h"

#include <algorithm>
#include <utility>

namespace engine {

void Input::BeginFrame() {
    using enum InputEvent::Kind;
    events_ = std::exchange(pending_, {});
    for (const InputEvent& event : events_) {
        // A press and a release within one frame leave `held_` false, yet both still show in
        // `events_`.
        if (event.kind == PointerDown || event.kind == PointerUp) held_ = event.kind == PointerDown;
        if (event.kind == PointerDown || event.kind == PointerUp || event.kind == PointerMove)
            position_ = event.position;
    }
}

bool Input::WasKeyPressed(Key key) const {
    return std::ranges::find(events_, key, &InputEvent::key) != events_.end();
}

bool Input::Saw(InputEvent::Kind kind) const {
    return std::ranges::find(events_, kind, &InputEvent::kind) != events_.end();
}

}  // namespace engine
