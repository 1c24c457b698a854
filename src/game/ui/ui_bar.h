#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// A bar that shows `nowValue` out of `nextValue`, with an optional label.
class UIBar : public Component {
public:
    /// Shows a share from 0 to 1. Without a text the label stays as it is.
    void SetValue(float val, const std::optional<std::string>& valText = {});
    void SetValue(float nowValue, float nextValue);
    /// Slides to the new value.
    void SetNewValue(float newNowValue, float newNextValue);
    /// Slides by that much, calling `onFullBar` at every step at which the bar is full. Does nothing until the bar has
    /// been given both values.
    void AddValue(float addValue, std::function<void()> onFullBar = {});

    Ref<Slider> slider;
    Ref<Label> eggTextMesh;
    /// `AddValue` may go past `nextValue`.
    bool isOverable = false;
    bool isPrintMaxValue = true;
    FIELDS(slider, eggTextMesh, isOverable, isPrintMaxValue)

    float nowValue = 0;
    float nextValue = 0;
    bool isSettedValue = false;

private:
    void SlideTo(float target, std::function<void()> onFullBar);
    void Redraw();

    Tween slide_;
};

}  // namespace game
