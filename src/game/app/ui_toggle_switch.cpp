/*
 * Shows an on/off switch as two knobs that move together while the on knob fades in or out.
 * `Setting` jumps to a state without telling anyone, whereas a tap slides there and raises
 * `onChanged`. `ShowState` draws the resting look from `isOn_`, so the field must be set before it
 * is called.
 */
#include "game/app/ui_toggle_switch.h"

#include "engine/audio/audio.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace game {
namespace {

constexpr float kSlideTime = 0.15f;

}  // namespace

REGISTER_TYPE(UIToggleSwitch, Component, CBClick)

void UIToggleSwitch::OnCreate() {
    // Once only: after the first slide both knobs lie in the same place.
    positionOn_ = RectOf(onImage)->AnchoredPosition();
    positionOff_ = RectOf(offImage)->AnchoredPosition();
}

void UIToggleSwitch::Setting(bool isOn) {
    isOn_ = isOn;
    // A slide still running would go on moving the knobs away from where they are placed next.
    StopKnobs();
    for (const auto& knob : {onImage, offImage}) RectOf(knob)->SetAnchoredPosition(isOn ? positionOn_ : positionOff_);
    // A fade stopped halfway would leave the knob at about 0.5, so the alpha is set outright.
    onImage->color.a = isOn ? 1 : 0;
    ShowState();
}

void UIToggleSwitch::SetIsOn(bool isOn) {
    if (isOn == isOn_) return;
    isOn_ = isOn;
    StopKnobs();
    ShowState();

    // Overrides part of what `ShowState` just did: for 0.15 of slide time both texts are hidden
    // and both knobs visible, and only the background has changed already.
    onText->GetObject()->SetActive(false);
    offText->GetObject()->SetActive(false);
    for (const auto& knob : {onImage, offImage}) {
        knob->GetObject()->SetActive(true);
        tween::AnchoredMove(RectOf(knob), isOn ? positionOn_ : positionOff_, kSlideTime).SetUnscaled();
    }
    // The fade lasts as long as the slide, so its end brings back the right text and hides the
    // unused knob.
    tween::Fade(onImage, isOn ? 1 : 0, kSlideTime).SetUnscaled().OnComplete(Owned(this, &UIToggleSwitch::ShowState));
}

void UIToggleSwitch::CBClick() {
    SetIsOn(!isOn_);
    // Raised after the change, so listeners get the new state.
    onChanged.Raise(isOn_);
    Audio::PlayNamed(isOn_ ? "toggle-on" : "toggle-off");
}

void UIToggleSwitch::ShowState() {
    for (const Ref<Object> part : {onBackground->GetObject(), onImage->GetObject(), onText->GetObject()}) {
        part->SetActive(isOn_);
    }
    for (const Ref<Object> part : {offBackground->GetObject(), offImage->GetObject(), offText->GetObject()}) {
        part->SetActive(!isOn_);
    }
}

void UIToggleSwitch::StopKnobs() {
    tween::Kill(onImage->GetObject());
    tween::Kill(offImage->GetObject());
}

}  // namespace game
