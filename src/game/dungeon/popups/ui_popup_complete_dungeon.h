#pragma once

#include <string>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

struct RTRankResult;

/// The boss has fallen. Opening it settles the run: everything the party carries is donated for diamonds, and from then
/// on the save no longer holds a run to come back to.
class UIPopupCompleteDungeon : public UIPopupOf<UIPopupCompleteDungeon> {
public:
    void CBButtonExit();

    Ref<Label> titleText;
    Ref<Label> playInfoText;
    /// Usable once the diamonds are paid.
    Ref<Button> exitButton;
    FIELDS(titleText, playInfoText, exitButton)

private:
    void OnEnterStart() override;
    Routine SettleRoutine();
    void ShowRank(const RTRankResult& result);
    void AddLine(const std::string& line);
};

}  // namespace game
