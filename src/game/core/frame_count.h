#pragma once

#include "game/core/engine.h"

namespace engine {
class Label;
}

namespace game {

/// The frames-per-second display. It counts in real time, so that a pause or slow motion does not falsify it.
class FrameCount : public Component {
public:
    /// Shows or hides the label.
    void SetActive(bool active);

    float UpdateInterval = 1;
    Ref<Label> text;
    FIELDS(UpdateInterval, text)

    int frames = 0;

private:
    void OnUpdate() override;
    void UpdateFPS();

    double secondsCounted_ = 0;
};

}  // namespace game
