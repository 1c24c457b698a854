/*
 * Keeps a value within its range and shows it through the anchors of the fill and the handle. A
 * press is handled as a drag to the same spot: the pointer's share of the track becomes a value,
 * which `SetValue` rounds, clamps, shows and announces, each time it differs from the last.
 */
#include "engine/ui/slider.h"

namespace engine {

REGISTER_TYPE(Slider, Control)

Slider::Slider() {
    pressedScale = 1;
    pressedTint = disabledTint = Color::White();
}

void Slider::SetValue(float value, bool notify) {
    if (wholeNumbers) value = std::round(value);
    // Written so that a bar of 0 out of 0 is empty.
    value = value > minValue_ ? std::min(value, maxValue_) : minValue_;
    if (std::exchange(value_, value) == value) return;
    ShowValue();
    if (notify) onValueChanged.Raise(value);
}

void Slider::SetRange(float min, float max) {
    minValue_ = min;
    maxValue_ = max;
    SetValue(value_);
    // `SetValue` returns early when the value stays the same, yet its share may not: 1 fills a
    // range of 0 to 1 but only a quarter of 0 to 4.
    ShowValue();
}

void Slider::OnPress(PointerEvent& event) {
    Control::OnPress(event);
    OnDrag(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (!interactable) return;
    const Ref<RectTransform> moved = handle ? handle : fill;
    const RectTransform& track = moved ? *moved->Parent().As<RectTransform>() : GetRect();
    const Rect area = track.LocalRect();
    SetNormalizedValue(InverseLerp(area.x, area.Max().x, track.ScreenToLocal(event.position).x));
}

void Slider::ShowValue() {
    const float share = NormalizedValue();
    if (fill) fill->SetAnchors({0, 0}, {share, 1});
    if (handle) handle->SetAnchors({share, handle->AnchorMin().y}, {share, handle->AnchorMax().y});
}

}  // namespace engine
