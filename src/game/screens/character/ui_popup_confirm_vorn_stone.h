#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/player/user_data_item.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIInventoryItem;

/// Describes a relic stone and reports the player's choice. Closing it is up to the callback.
class UIPopupConfirmVornStone : public UIPopupOf<UIPopupConfirmVornStone> {
public:
    using UIPopup::Open;
    void Open(std::shared_ptr<UserDataEquipItem> itemData, std::function<void(bool)> onEquip);
    void CBButtonEquip(bool isEquip);

    Ref<UIInventoryItem> item;
    Ref<Label> informationText;
    Ref<Label> optionText;
    Ref<Button> equipButton;
    Ref<Button> unequipButton;
    Ref<Button> cancelButton;
    FIELDS(item, informationText, optionText, equipButton, unequipButton, cancelButton)

    std::function<void(bool)> onEquip;
};

}  // namespace game
