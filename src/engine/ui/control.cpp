/*
 * Shows a control's disabled and pressed looks through the state that its subtree inherits,
 * leaving the transform alone. A press sets a flag and a release stores the time, from which
 * PressDepth eases the depth from 1 back to 0.
 */
#include "engine/ui/control.h"

#include "engine/scene/time.h"

namespace engine {
namespace {

constexpr float kReboundSeconds = 0.12f;

}  // namespace

REGISTER_TYPE(Control, CanvasItem)

void Control::Affect(CanvasState& state) const {
    if (!interactable) state.tint = state.tint * disabledTint;
    const float depth = PressDepth();
    if (depth <= 0) return;
    state.tint = state.tint * Lerp(Color::White(), pressedTint, depth);
    const float zoom = Lerp(1.0f, pressedScale, depth);
    const Vec3 center = GetRect().TransformPoint(ToVec3(GetRect().LocalRect().Center()));
    // Keeps the centre in place, using the zoom from before the next line: at zoom 0.95 a centre
    // at 200 shifts by 10, and 200 * 0.95 + 10 is 200 again.
    state.shift += center * (state.zoom * (1 - zoom));
    state.zoom *= zoom;
}

void Control::OnPress(PointerEvent&) {
    pressed_ = interactable;
}

void Control::OnRelease(PointerEvent&) {
    if (std::exchange(pressed_, false)) releasedAt_ = Time::UnscaledElapsed();
}

void Control::OnDisable() {
    pressed_ = false;
}

float Control::PressDepth() const {
    if (pressed_) return 1;
    return releasedAt_ ? 1 - SmoothStep(static_cast<float>(Time::UnscaledElapsed() - *releasedAt_) / kReboundSeconds)
                       : 0;
}

}  // namespace engine
