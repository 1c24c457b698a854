#pragma once

#include <optional>
#include <string>

#include "game/core/engine.h"

/// All that the pilot can do to the game. Everything goes in through `Input`, at about a person's pace.
namespace pilot::hand {

using namespace engine;

/// A screen point where a press would reach the control or collider now; nothing while it is hidden or covered.
std::optional<Vec2> PointOn(Ref<Object> object);
/// Where an aimed card would hit the object's collider, whatever interface lies over it.
std::optional<Vec2> AimPointOn(Ref<Object> object);

Routine Tap(Vec2 point);
/// Waits a little for the object to be within reach, scrolling its list if need be. False when it never is.
Task<bool> Tap(Ref<Object> object);
inline Task<bool> Tap(Ref<Component> component) {
    return Tap(component ? component->GetObject() : nullptr);
}

/// A tap with no pause after it.
Routine Jab(Vec2 point);
Routine Press(Vec2 point);
Routine MoveTo(Vec2 point);
Routine Release();
Routine Drag(Vec2 from, Vec2 to);

Routine Type(std::string text);
Routine Erase(std::size_t characters);
Routine Back();

}  // namespace pilot::hand
