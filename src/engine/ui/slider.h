#pragma once

#include "engine/ui/control.h"

namespace engine {

/// A value in a range, from left to right. Not interactable, it is a bar: the pointer ignores it and it is not greyed.
class Slider : public Control, public DragHandler {
public:
    Slider();

    float GetValue() const { return value_; }
    /// Clamped to the range. `onValueChanged` is raised only when the value changes.
    void SetValue(float value, bool notify = true);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetRange(float min, float max);
    float NormalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }
    void SetNormalizedValue(float share) { SetValue(Lerp(minValue_, maxValue_, share)); }

    bool CatchesPointer() const override { return interactable; }
    bool WantsDrag() const override { return interactable; }
    void OnPress(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

    /// Both optional. The fill covers the value's share of its parent, and the handle sits that far along its own.
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
    bool wholeNumbers = false;
    BoundEvent<float> onValueChanged;
    FIELDS(value_, minValue_, maxValue_, fill, handle, wholeNumbers, onValueChanged)

private:
    void OnCreate() override { ShowValue(); }
    void ShowValue();

    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
};

}  // namespace engine
