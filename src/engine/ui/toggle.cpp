/*
 * Switches toggles on and off, swaps the objects that show the state, and lets a toggle that comes
 * on switch off the one its group had before.
 */
#include "engine/ui/toggle.h"

#include "engine/audio/audio.h"

namespace engine {

REGISTER_TYPE(ToggleGroup, Component)
REGISTER_TYPE(Toggle, Control)

void Toggle::SetOn(bool on, bool notify) {
    if (std::exchange(isOn_, on) == on) return;
    Apply(notify);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    group_ = group;
    Apply(/*notify=*/true);
}

void Toggle::OnTap(PointerEvent&) {
    if (!interactable || (isOn_ && group_ && !group_->allowSwitchOff)) return;
    Audio::PlayNamed(sound);
    SetOn(!isOn_);
}

void Toggle::OnCreate() {
    Apply(/*notify=*/false);
}

void Toggle::Apply(bool notify) {
    if (whenOn) whenOn->SetActive(isOn_);
    if (whenOff) whenOff->SetActive(!isOn_);
    if (!isOn_ || !group_) return;
    // The group takes the new toggle before the old one goes off, so handlers raised by the old
    // one already find the change made.
    const Ref<Toggle> previous = std::exchange(group_->current_, this);
    // A toggle that has since moved to another group is left alone.
    if (previous && previous.Get() != this && previous->group_ == group_) previous->SetOn(false, notify);
}

}  // namespace engine
