#pragma once

#include <functional>
#include <string>

#include "engine/ui/fwd.h"
#include "engine/ui/pointer.h"
#include "game/core/engine.h"

namespace game {

/// A plain typewriter for the label on its object, on unscaled time. A press on the label hurries it and turns the
/// page.
class DialogTextPrint : public Component, public PressHandler {
public:
    /// A '/' in the message starts a new page.
    void Print(const std::string& message, bool waitAfterLastPage, std::function<void()> onComplete);
    void OnPress(PointerEvent& /*event*/) override { isPressed_ = true; }

    /// Shown while it waits for a press.
    Ref<Object> touchMark;
    FIELDS(touchMark)

private:
    Routine PrintRoutine(std::u32string message, bool waitAfterLastPage, std::function<void()> onComplete);
    Routine TypeRoutine(std::u32string page);
    Routine WaitForPressRoutine();

    bool isPressed_ = false;
};

}  // namespace game
