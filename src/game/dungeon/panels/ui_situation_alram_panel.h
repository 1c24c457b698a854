#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/core/text_format.h"

namespace engine {
class AudioSource;
}

namespace game {

ENUM(AlramKind, Question, Situation, Achievement, Mission)

/// One alarm at the right edge of the screen.
class UINoticeBox : public Component {
public:
    using OnRemoved = std::function<void(Ref<UINoticeBox> box, bool isAutomatic)>;

    struct KindData {
        AlramKind kind = AlramKind::Question;
        Ref<Image> icon;
        Color color;
        Ref<AudioSource> audio;
        FIELDS(kind, icon, color, audio)
    };

    Ref<UINoticeBox> Setting(OnRemoved onRemoved, int alramId, const FormatArguments& args);
    Ref<UINoticeBox> Setting(AlramKind kind, std::string title, std::string message, int helpPageId,
                             OnRemoved onRemoved);
    /// Puts it just off the screen, for the panel to slide in.
    void Show();
    void Show(OnRemoved onRemoved, int alramId, const FormatArguments& args);
    void Hide(bool isAutomatic);
    bool IsHiding() const { return isHiding_; }
    /// Whether it tells the player the same as that one.
    bool SaysSameAs(const UINoticeBox& other) const;
    void SetKindData(AlramKind kind);

    void CBButtonClick();
    void CBButtonClose();

    Ref<Label> titleText;
    Ref<Label> informationText;
    std::vector<KindData> kindDatas;
    Ref<Button> closeButton;
    FIELDS(titleText, informationText, kindDatas, closeButton)

    /// The help page that a tap opens, or 0.
    int linkedPopupId = 0;

private:
    void SetInteractable(bool interactable);

    OnRemoved onRemoved_;
    Ref<AudioSource> sound_;
    bool isHiding_ = false;
};

/// The stack of alarms, newest on top. They slide in one at a time, a fourth pushes the oldest out, and one that says
/// what an earlier one says takes its place.
class UISituationAlramPanel : public Component {
public:
    /// A row of the alarm table, with the values for its message.
    void ShowAlram(int alramId, const FormatArguments& args = {});
    /// The texts are already localised.
    void ShowAlram(AlramKind kind, std::string title, std::string message, int linkedPopupId = 0);

    Ref<UINoticeBox> boxTemplate;
    /// From the top of one box to the top of the next.
    float space = 0;
    FIELDS(boxTemplate, space)

    /// Newest first.
    std::vector<Ref<UINoticeBox>> boxes;
    std::deque<Ref<UINoticeBox>> reservedBoxes;
    bool isShowing = false;

private:
    void OnUpdate() override;
    void ShowAlramNext(Ref<UINoticeBox> box);
    void AddAndShowBox(Ref<UINoticeBox> box);
    void Sort();
    void OnCompleteShowBox();
    void OnRemoveBox(Ref<UINoticeBox> box, bool isAutomatic);
};

}  // namespace game
