/*
 * Passes the gauge's range and value on to a slider and formats the AP text, whose pulse runs
 * until it is switched off.
 */
#include "game/battle/hud/ui_cooltime_bar.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace game {
namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 1;

std::string Tinted(const std::string& text, Color color) {
    // Clamping keeps each channel to two hex digits: 0.5 * 255 = 127.5 rounds to 128, written as
    // 80.
    const auto byte = [](float share) { return std::lround(Clamp01(share) * 255); };
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(color.r), byte(color.g), byte(color.b), text);
}

}  // namespace

REGISTER_TYPE(UICooltimeBar, Component)

void UICooltimeBar::Setting(float maxValue) {
    bar->SetRange(0, maxValue);
    bar->SetValue(0);
}

void UICooltimeBar::SetValue(float value) {
    bar->SetValue(value);
}

void UICooltimeBar::SetActive(bool isActive) {
    const Ref<Transform> text = apCountText->GetTransform();
    // Stopping and resetting comes first even when switching on, so repeated calls don't stack
    // loops or start from a stretched text.
    tween::Kill(text);
    text->SetLocalScale(1);
    if (!isActive) return;
    tween::ScaleX(text, kPulseScale, kPulseTime).SetEase(Ease::Linear).SetLoops(Tween::kForever, LoopKind::Yoyo);
}

void UICooltimeBar::SetAPCount(int apCount, int maxCount) {
    // A count above zero carries no tag and takes the label's own colour, set below.
    const std::string count = apCount == 0 ? Tinted("0", zeroColor) : std::to_string(apCount);
    apCountText->SetText(count + Tinted("/" + std::to_string(maxCount), defaultColor));
    apCountText->color = defaultColor;
}

}  // namespace game
