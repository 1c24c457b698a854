#pragma once

#include "engine/math/vector.h"
#include "engine/scene/object.h"

#include <string>

/// A player's hand for tests. Everything goes in through `Input`, and each step runs the frames it takes.
namespace engine::pointer {

/// The centre of a rectangle, or where the main camera sees any other object.
Vec2 ScreenPointOf(Ref<Object> object);
/// Whether a tap there would reach the object, or something under it, and be answered.
bool CanReach(Ref<Object> object);

void Press(Vec2 point);
/// In a straight line from where the pointer is, one step a frame.
void MoveTo(Vec2 point, int frames = 8);
void Release();

void Tap(Vec2 point);
/// Throws when the object belongs to the interface but is hidden, covered or off the screen.
void Tap(Ref<Object> object);
inline void Tap(Ref<Component> component) {
    Tap(component->GetObject());
}
void Drag(Vec2 from, Vec2 to, int frames = 8);

void Type(const std::string& text);
void Back();

}  // namespace engine::pointer
