#pragma once

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// An on/off switch with a sliding knob. Each state has a knob of its own, placed in content where it rests.
class UIToggleSwitch : public Component {
public:
    /// Shows the state at once. Like `SetIsOn`, which animates, it raises nothing.
    void Setting(bool isOn);
    void SetIsOn(bool isOn);
    bool IsOn() const { return isOn_; }
    void CBClick();

    Ref<Image> onBackground;
    Ref<Image> onImage;
    Ref<Label> onText;
    Ref<Image> offBackground;
    Ref<Image> offImage;
    Ref<Label> offText;
    FIELDS(onBackground, onImage, onText, offBackground, offImage, offText)

    Event<bool> onChanged;

private:
    void OnCreate() override;
    void ShowState();
    void StopKnobs();

    Vec2 positionOn_;
    Vec2 positionOff_;
    bool isOn_ = false;
};

}  // namespace game
