#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class ChestBox;
class UIImageGroup;

/// A locked chest, with what it would do in a fight.
class UIBattleBoxItem : public Component {
public:
    Ref<UIBattleBoxItem> Setting(int boxId);

    Ref<UIImageGroup> imageGroup;
    Ref<Label> statText;
    Ref<Label> cardText;
    FIELDS(imageGroup, statText, cardText)
};

/// Asks whether to fight the chests that stayed shut or to leave them. The back key does not answer for the player.
class UIPopupBattleChestBox : public UIPopupOf<UIPopupBattleChestBox> {
public:
    using UIPopup::Open;
    /// `onEnter` hears once whether the party fights.
    void Open(const std::vector<Ref<ChestBox>>& boxes, std::function<void(bool)> onEnter);
    void CBButtonEnter(bool isEnter);

    Ref<ScrollView> listView;
    Ref<UIBattleBoxItem> rowTemplate;
    Ref<Button> fightButton;
    Ref<Button> leaveButton;
    FIELDS(listView, rowTemplate, fightButton, leaveButton)

private:
    std::function<void(bool)> onEnter_;
};

}  // namespace game
