#pragma once

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// A character's gauge, with its AP.
class UICooltimeBar : public Component {
public:
    /// Empties it.
    void Setting(float maxValue);
    void SetValue(float value);
    /// Makes the AP pulse, or stops it.
    void SetActive(bool isActive);
    void SetAPCount(int apCount, int maxCount);

    Ref<Slider> bar;
    Ref<Label> apCountText;
    Color defaultColor;
    Color zeroColor;
    FIELDS(bar, apCountText, defaultColor, zeroColor)
};

}  // namespace game
