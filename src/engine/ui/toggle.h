#pragma once

#include "engine/ui/control.h"

namespace engine {

/// Of the toggles that name it, one at most is on.
class ToggleGroup : public Component {
public:
    /// Whether a tap may switch off the toggle that is on.
    bool allowSwitchOff = false;
    FIELDS(allowSwitchOff)

private:
    friend class Toggle;

    Ref<Toggle> current_;
};

class Toggle : public Control {
public:
    bool IsOn() const { return isOn_; }
    /// `onValueChanged` is raised only when the state changes.
    void SetOn(bool on, bool notify = true);
    Ref<ToggleGroup> Group() const { return group_; }
    void SetGroup(Ref<ToggleGroup> group);
    void OnTap(PointerEvent& event) override;

    /// Each is active in that state only. Both are optional.
    Ref<Object> whenOn;
    Ref<Object> whenOff;
    BoundEvent<bool> onValueChanged;
    FIELDS(isOn_, group_, whenOn, whenOff, onValueChanged)

private:
    void OnCreate() override;
    void Apply(bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
