/*
 * Feeds pointer, text and key events into the running application's input and runs a frame after
 * each, so the game has handled a step before the next one comes. Taps, drags and moves are built
 * from the same press, move and release steps. An object is first turned into a screen point, and
 * a raycast at that point tells whether something else covers it.
 */
#include "support/engine/pointer_driver.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/ui/control.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace engine::pointer {
namespace {

bool IsExposed(Ref<Object> object) {
    const Vec2 point = ScreenPointOf(object);
    if (!object->IsActiveInHierarchy() || !Rect::FromCorners({}, App().ScreenSize()).Contains(point)) return false;
    const EventSystem::Hit hit = EventSystem::Raycast(point);
    // An object without a rectangle lies behind the interface, so it is exposed only when the
    // raycast hits nothing at its point.
    if (!RectOf(object)) return !hit.object;
    return hit.interactable && hit.object->GetTransform()->IsChildOf(object->GetTransform());
}

}  // namespace

Vec2 ScreenPointOf(Ref<Object> object) {
    Layout::Flush();
    if (const Ref<RectTransform> rect = RectOf(object)) return rect->ScreenCenter();
    const Ref<Collider> collider = object->GetComponent<Collider>();
    const Vec3 point = collider ? collider->WorldBounds().Center() : object->GetTransform()->Position();
    return Camera::Main()->WorldToScreenPoint(point).XY();
}

bool CanReach(Ref<Object> object) {
    const Ref<Control> control = object->GetComponent<Control>();
    return IsExposed(object) && (!control || control->interactable);
}

void Press(Vec2 point) {
    App().GetInput().PointerDown(point);
    App().RunFrame();
}

void MoveTo(Vec2 point, int frames) {
    const Vec2 from = App().GetInput().PointerPosition();
    for (int frame = 1; frame <= frames; ++frame) {
        // Counting from 1 makes the last step land exactly on the target: from x 0 to 80 in 4
        // frames gives 20, 40, 60, 80. With no frames the pointer stays where it is.
        App().GetInput().PointerMove(Lerp(from, point, static_cast<float>(frame) / static_cast<float>(frames)));
        App().RunFrame();
    }
}

void Release() {
    // Lets go at the pointer's last position, which after a drag is the end point.
    App().GetInput().PointerUp(App().GetInput().PointerPosition());
    App().RunFrame();
}

void Tap(Vec2 point) {
    Press(point);
    Release();
}

void Tap(Ref<Object> object) {
    const Vec2 point = ScreenPointOf(object);
    // Only interface objects are checked; any other object is tapped at its point even when
    // something covers it.
    if (RectOf(object) && !IsExposed(object)) {
        const Ref<Object> hit = EventSystem::Raycast(point).object;
        throw Error("a tap can't reach " + object->Path() + ": it lands on " + (hit ? hit->Path() : "nothing"));
    }
    Tap(point);
}

void Drag(Vec2 from, Vec2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

void Type(const std::string& text) {
    App().GetInput().Type(text);
    App().RunFrame();
}

void Back() {
    App().GetInput().PressKey(Key::Back);
    App().RunFrame();
}

}  // namespace engine::pointer
