/*
 * Draws a value as a share of a maximum on a slider, with an optional text beside it, and slides
 * to new values. A slide is one tween that writes `nowValue` and redraws at every step, so
 * `nowValue` is what the bar shows at that moment, not where it is heading.
 */
#include "game/ui/ui_bar.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/core/text_format.h"

namespace game {
namespace {

constexpr float kSlideTime = 0.3f;

}  // namespace

REGISTER_TYPE(UIBar, Component)

void UIBar::SetValue(float val, const std::optional<std::string>& valText) {
    slider->SetNormalizedValue(val);
    if (eggTextMesh && valText) eggTextMesh->SetText(*valText);
}

void UIBar::SetValue(float nowValue, float nextValue) {
    // Left running, a slide would overwrite the value with its stale one.
    slide_.Kill();
    isSettedValue = true;
    this->nowValue = nowValue;
    this->nextValue = nextValue;
    Redraw();
}

void UIBar::SetNewValue(float newNowValue, float newNextValue) {
    nextValue = newNextValue;
    SlideTo(newNowValue, {});
}

void UIBar::AddValue(float addValue, std::function<void()> onFullBar) {
    if (!isSettedValue) return;
    const float sum = std::max(nowValue + addValue, 0.0f);
    // At 80 of 100, adding 50 makes 130: the slide stops at 100, or goes on to 130 if `isOverable`
    // is set.
    SlideTo(isOverable ? sum : std::min(sum, nextValue), std::move(onFullBar));
}

void UIBar::SlideTo(float target, std::function<void()> onFullBar) {
    slide_.Kill();
    slide_ = tween::Number(this, nowValue, target, kSlideTime, [this, onFullBar](float value) {
        nowValue = value;
        Redraw();
        if (onFullBar && nowValue >= nextValue) onFullBar();
    });
}

void UIBar::Redraw() {
    // A maximum of 0 or less shows an empty bar instead of dividing by it.
    const float share = nextValue > 0 ? nowValue / nextValue : 0;
    SetValue(share, FormatText(isPrintMaxValue ? "{0:n0}/{1:n0}" : "{0:n0}", nowValue, nextValue));
}

}  // namespace game
