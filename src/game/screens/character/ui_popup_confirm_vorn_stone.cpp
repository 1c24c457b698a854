/*
 * Shows a stone's description and option and asks whether to put it in or take it out. The caller
 * gets the answer as a bool and makes the change.
 */
#include "game/screens/character/ui_popup_confirm_vorn_stone.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/widgets/widget_parts.h"

namespace game {

REGISTER_TYPE(UIPopupConfirmVornStone, UIPopup, CBButtonEquip)

void UIPopupConfirmVornStone::Open(std::shared_ptr<UserDataEquipItem> itemData, std::function<void(bool)> onEquip) {
    this->onEquip = std::move(onEquip);
    UIPopup::Open();

    item->Setting(itemData);
    informationText->SetText(GameDataManager::GetVornStoneInformation(itemData->id));
    optionText->SetText(GameDataManager::GetVornStoneOption(itemData->id));
    ShowPart(equipButton, !itemData->isEquipped);
    ShowPart(unequipButton, itemData->isEquipped);
}

void UIPopupConfirmVornStone::CBButtonEquip(bool isEquip) {
    // The popup does not close itself. The callback decides when, which lets it ask a further
    // question first.
    if (IsOpen()) onEquip(isEquip);
}

}  // namespace game
