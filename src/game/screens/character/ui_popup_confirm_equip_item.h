#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/player/user_data_item.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIInventoryItem;
struct UserDataCharacter;

/// Shows what a piece of gear would do for a hero, and reports the player's choice.
class UIPopupConfirmEquipItem : public UIPopupOf<UIPopupConfirmEquipItem> {
public:
    using UIPopup::Open;
    /// `onEquip` is called for both buttons: the piece's `isEquipped` tells which is meant.
    void Open(const UserDataCharacter& characterData, const UserDataCharacter& newCharacterData,
              std::shared_ptr<UserDataEquipItem> itemData, std::function<void()> onEquip);
    void CBButtonEquip();
    void CBButtonUnequip() { CBButtonEquip(); }

    Ref<UIInventoryItem> item;
    Ref<Label> equipEffectTitleText;
    Ref<Label> statText;
    Ref<Transform> rootStatDiff;
    Ref<Object> statDiffObject;
    Ref<Label> notUseText;
    Ref<Button> equipButton;
    Ref<Button> unequipButton;
    Ref<Button> cancelButton;
    Ref<Button> closeButton;
    FIELDS(item, equipEffectTitleText, statText, rootStatDiff, statDiffObject, notUseText, equipButton, unequipButton,
           cancelButton, closeButton)

    int characterId = 0;
    std::function<void()> onEquip;
};

}  // namespace game
