#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

/// Letters, digits and the space bar are their lower-case character: `Key{'a'}`.
enum class Key {
    None = 0,
    Back = 256,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6
};

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyPress, Text, Composition };

    Kind kind = Kind::PointerMove;
    /// In screen pixels, from the bottom left.
    Vec2 position;
    float wheel = 0;
    Key key = Key::None;
    std::string text;
};

/// The one way in for a player's hand: the window, a test and the pilot all feed it alike. What is fed between two
/// frames is seen during the second.
class Input {
public:
    void PointerDown(Vec2 position) { pending_.push_back({InputEvent::Kind::PointerDown, position}); }
    void PointerMove(Vec2 position) { pending_.push_back({InputEvent::Kind::PointerMove, position}); }
    void PointerUp(Vec2 position) { pending_.push_back({InputEvent::Kind::PointerUp, position}); }
    void Wheel(Vec2 position, float notches) { pending_.push_back({InputEvent::Kind::Wheel, position, notches}); }
    void PressKey(Key key) { pending_.push_back({.kind = InputEvent::Kind::KeyPress, .key = key}); }
    void Type(std::string text) { pending_.push_back({.kind = InputEvent::Kind::Text, .text = std::move(text)}); }
    /// The text that an input method is still putting together; empty when it has finished.
    void Compose(std::string text) {
        pending_.push_back({.kind = InputEvent::Kind::Composition, .text = std::move(text)});
    }

    /// This frame's events, in order.
    const std::vector<InputEvent>& Events() const { return events_; }
    Vec2 PointerPosition() const { return position_; }
    bool IsPointerHeld() const { return held_; }
    bool WasPointerPressed() const { return Saw(InputEvent::Kind::PointerDown); }
    bool WasPointerReleased() const { return Saw(InputEvent::Kind::PointerUp); }
    bool WasKeyPressed(Key key) const;

    /// Set by the input field that has the focus, so that the window can bring up the input method.
    bool wantsText = false;

    void BeginFrame();

private:
    bool Saw(InputEvent::Kind kind) const;

    std::vector<InputEvent> pending_;
    std::vector<InputEvent> events_;
    Vec2 position_;
    bool held_ = false;
};

}  // namespace engine
