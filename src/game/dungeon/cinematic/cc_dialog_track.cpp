#include "game/dungeon/cinematic/cc_dialog_track.h"

#include "game/ui/ui_text_box.h"

namespace game {
namespace {

constexpr float kSubtitleFadeTime = 0.5f;

class CCDialogBehaviour : public ClipBehaviour {
public:
    CCDialogBehaviour(Ref<UITextBox> textBox, std::string dialog) : textBox_(textBox), dialog_(std::move(dialog)) {}

    void OnStart() override {
        if (!textBox_ || dialog_.empty()) return;
        textBox_->Show(kSubtitleFadeTime);
        textBox_->SetText(dialog_);
    }

    void OnStop() override {
        if (textBox_) textBox_->Hide(kSubtitleFadeTime);
    }

private:
    Ref<UITextBox> textBox_;
    std::string dialog_;
};

}  // namespace

REGISTER_TYPE(CCDialogTrack, TimelineTrack)

void CCDialogTrack::Schedule(std::vector<ScheduledClip>& schedule) const {
    for (const CCDialogAsset& clip : clips) {
        schedule.push_back({clip.start, clip.duration, std::make_unique<CCDialogBehaviour>(textBox, clip.dialog)});
    }
}

}  // namespace game
