#pragma once

#include <string>
#include <vector>

#include "engine/timeline/timeline.h"
#include "game/core/engine.h"

namespace game {

class UITextBox;

/// One subtitle, shown as it stands.
struct CCDialogAsset {
    float start = 0;
    float duration = 0;
    std::string dialog;
    FIELDS(start, duration, dialog)
};

/// The subtitles of a timeline: each fades the box in with its text, and out again at its end.
class CCDialogTrack : public TimelineTrack {
public:
    void Schedule(std::vector<ScheduledClip>& schedule) const override;

    Ref<UITextBox> textBox;
    std::vector<CCDialogAsset> clips;
    FIELDS(textBox, clips)
};

}  // namespace game
