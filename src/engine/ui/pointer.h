#pragma once

#include "engine/math/vector.h"
#include "engine/scene/fwd.h"

namespace engine {

/// One touch, from press to release. The mouse is a finger: it is over something only while it is held.
/// A handler may point the three objects elsewhere, or clear them, and later events go there.
struct PointerEvent {
    /// In screen pixels, from the bottom left.
    Vec2 position;
    Vec2 pressPosition;
    /// Since the last event.
    Vec2 delta;
    /// What the pointer is over.
    Ref<Object> enterObject;
    /// Gets the release and the tap. Still empty in the `OnPointerEnter` that comes just before a press.
    Ref<Object> pressObject;
    Ref<Object> dragObject;
    /// Set once the pointer has moved far enough to start a drag.
    bool dragging = false;
};

// A component derives from those of these that it wants. An event goes to the nearest object, from the one that was hit
// upwards, that has an enabled handler of its kind.

class PressHandler {
public:
    virtual void OnPress(PointerEvent& /*event*/) {}
    /// Also sent, with `dragging` set, when another object's drag takes the touch away.
    virtual void OnRelease(PointerEvent& /*event*/) {}
    /// After a release over the object that was pressed.
    virtual void OnTap(PointerEvent& /*event*/) {}

protected:
    ~PressHandler() = default;
};

class DragHandler {
public:
    /// Asked at the press. False leaves the drag to a handler further up, such as a scroll view.
    virtual bool WantsDrag() const { return true; }
    virtual void OnDragBegin(PointerEvent& /*event*/) {}
    virtual void OnDrag(PointerEvent& /*event*/) {}
    /// After `OnRelease`.
    virtual void OnDragEnd(PointerEvent& /*event*/) {}

protected:
    ~DragHandler() = default;
};

/// The pointer enters before a press and as it slides in; it leaves as it slides off and after a release.
class HoverHandler {
public:
    virtual void OnPointerEnter(PointerEvent& /*event*/) {}
    virtual void OnPointerLeave(PointerEvent& /*event*/) {}

protected:
    ~HoverHandler() = default;
};

class WheelHandler {
public:
    virtual void OnWheel(float notches) = 0;

protected:
    ~WheelHandler() = default;
};

}  // namespace engine
