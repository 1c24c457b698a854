#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "game/core/mono_singleton.h"
#include "game/core/text_format.h"
#include "game/dungeon/panels/ui_situation_alram_panel.h"
#include "game/player/player_enums.h"

namespace game {

class ControlGuide;
class FocusMask;
class UIPopupHelp;

/// First-time help: the milestones, guides and alarms that the player has been through. They are kept in the current
/// player record, and so are written by its next save.
class TutorialManager : public MonoSingleton<TutorialManager> {
public:
    struct GuideEntry {
        ControlGuideKind kind = ControlGuideKind::FirstEquipWeapon;
        Ref<ControlGuide> controlGuide;
        FIELDS(kind, controlGuide)
    };

    /// Hides the masks, and drops a guide that is still running.
    void Init();

    bool Check(TutorialCode code) const;
    void SetCode(TutorialCode code);

    bool CheckControlGuide(ControlGuideKind kind) const;
    void AddControlGuide(ControlGuideKind kind);
    /// For a guide that is cleared nothing happens, and `onEnd` is never called.
    void PlayControlGuide(ControlGuideKind kind, std::function<void()> onEnd = {});
    /// The guide that is leading the player now, or none.
    Ref<ControlGuide> RunningGuide() const;

    bool CheckSituationAlram(int alramId) const;
    /// A new alarm is always shown, and a repeatable one again at most once between two moves of the party. False for
    /// one that is not to be repeated.
    bool CallSituationAlram(int alramId, const FormatArguments& args);
    template <std::convertible_to<FormatArgument>... Arguments>
    bool CallSituationAlram(int alramId, const Arguments&... args) {
        return CallSituationAlram(alramId, FormatArguments{FormatArgument(args)...});
    }
    void ClearAlramInBattle() { shownAlramsInBattle.clear(); }
    /// The texts are already localised.
    void CallNoticeAlram(AlramKind kind, std::string title, std::string message, int linkedPopupId = 0);

    void OpenHelpPopup(int popupId, std::function<void()> onClosed = {});

    /// Empty outside the world scene, where alarms are recorded but not shown.
    Ref<UISituationAlramPanel> situationAlramPanel;
    Ref<UIPopupHelp> helpPopup;
    Ref<FocusMask> focusCircleMask;
    Ref<FocusMask> focusRectMask;
    std::vector<GuideEntry> contronGuides;
    FIELDS(situationAlramPanel, helpPopup, focusCircleMask, focusRectMask, contronGuides)

    std::vector<int> shownAlramsInBattle;
};

}  // namespace game
