#pragma once

#include "engine/routine/event.h"
#include "engine/ui/pointer.h"

namespace engine {

struct InputEvent;

/// Turns the pointer's input into the events of "engine/ui/pointer.h", at the start of each frame.
class EventSystem {
public:
    struct Hit {
        /// Empty when the point is not over the interface.
        Ref<Object> object;
        /// False under something that is switched off or on its way out.
        bool interactable = false;
    };

    static EventSystem& Get();
    EventSystem();

    /// The frontmost object that stops the pointer at a screen point.
    static Hit Raycast(Vec2 screenPoint);
    static bool IsOverUI(Vec2 screenPoint) { return static_cast<bool>(Raycast(screenPoint).object); }
    static bool IsPointerOverUI();

    /// Before the handlers of every press, with the object that was hit, if any.
    Event<Ref<Object>> onPress;

private:
    void Handle(const InputEvent& input);
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release();
    void Hover(const Hit& hit);
    void BeginDrag();

    PointerEvent touch_;
    bool held_ = false;
};

}  // namespace engine
