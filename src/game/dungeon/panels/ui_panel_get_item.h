/*
 * Declares a card that is filled by Show and emptied by CBButtonClose. The parts in FIELDS stay
 * with the panel, while the added stat boxes and the callback last for one presentation.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/gamedata/records/item_records.h"
#include "game/player/user_data_item.h"

namespace game {

class UIImageGroup;
class UINumber;
class UIStatBox;

/// Presents something that the party has just put in its bag.
class UIPanelGetItem : public Component {
public:
    // Calling it again before the panel is closed replaces the earlier callback, which is then not
    // called.
    void Show(const InventoryRecord& itemData, std::function<void()> onClosed);
    void SettingStatBox(Ref<UIStatBox> box, Nullable<EnumDataGrade> grade, Nullable<int> upgradeId,
                        const GameDataEqiupItem::_stat& statData, int level);
    void CBButtonClose();

    Ref<Label> nameText;
    /// Who can use it.
    Ref<Label> targetText;
    Ref<UIImageGroup> frameImageGroup;
    Ref<UIImageGroup> attrImageGroup;
    Ref<UIImageGroup> equipItemImageGroup;
    Ref<UIImageGroup> itemImageGroup;
    Ref<UINumber> levelNumber;
    Ref<Label> informationText;
    // Parent of the copied stat lines, hidden when a piece has no stats.
    Ref<Object> rootStatFrame;
    /// The first stat line; the others are copies of it.
    Ref<UIStatBox> statBox;
    Ref<Button> closeButton;
    FIELDS(nameText, targetText, frameImageGroup, attrImageGroup, equipItemImageGroup, itemImageGroup, levelNumber,
           informationText, rootStatFrame, statBox, closeButton)

    std::vector<Ref<UIStatBox>> addedStatBoxes;

private:
    // Has to run before a piece or item is shown, or parts of the last one could remain visible.
    void Clear();
    void ShowPiece(const UserDataEquipItem& piece);
    void ShowGear(const UserDataEquipItem& piece);
    void ShowItem(const UserDataItem& item);
    void ShowInformation(std::string text);

    // May be empty, in which case closing just hides the panel.
    std::function<void()> onClosed_;
};

}  // namespace game
