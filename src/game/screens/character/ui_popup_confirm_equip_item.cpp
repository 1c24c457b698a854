/*
 * Asks whether a hero should put on or take off a piece of gear. `Open` fills the popup in one of
 * two forms: for a piece the hero can use, the stat changes and a choice; for any other, a note on
 * who can use it and a button to close. Both choice buttons end in `CBButtonEquip`, which reports
 * through `onEquip` and leaves the change itself to the caller.
 */
#include "game/screens/character/ui_popup_confirm_equip_item.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_character.h"
#include "game/screens/character/ui_character_stat_box.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

// The values of the job enum serve as character ids here, so the two must stay in step. Two jobs
// give "A, B", and an empty list gives an empty string.
std::string NamesOf(const std::vector<EnumDataClass>& jobs) {
    std::string names;
    for (const EnumDataClass job : jobs) {
        if (!names.empty()) names += ", ";
        names += GameDataManager::GetCharacterName(static_cast<int>(job));
    }
    return names;
}

}  // namespace

REGISTER_TYPE(UIPopupConfirmEquipItem, UIPopup, CBButtonEquip, CBButtonUnequip)

void UIPopupConfirmEquipItem::Open(const UserDataCharacter& characterData, const UserDataCharacter& newCharacterData,
                                   std::shared_ptr<UserDataEquipItem> itemData, std::function<void()> onEquip) {
    this->onEquip = std::move(onEquip);
    characterId = characterData.id;
    UIPopup::Open();

    // The cell must have the piece before `IsJob` and `EquipItemJobs` are asked about it below.
    item->Setting(itemData);
    HidePart(item->statText);
    GameDataManager::GetEquipItemInformation(
        *itemData, [this](const auto& stats, const auto& option, const auto& tags) {
            statText->SetText(FormatText("{0}\n{1}", stats, option));
            equipEffectTitleText->SetText(
                FormatText("{0}  <size=24><color=#F7E42D>{1}</color></size>", TextHelper::Get("강화-스탯"), tags));
        });

    const bool isUsable = item->IsJob(characterId);
    // A usable piece that is worn shows the stat changes, cancel and unequip; one that is not worn
    // has equip in place of unequip.
    ShowPart(statDiffObject, isUsable);
    ShowPart(cancelButton, isUsable);
    ShowPart(equipButton, isUsable && !itemData->isEquipped);
    ShowPart(unequipButton, isUsable && itemData->isEquipped);
    ShowPart(notUseText, !isUsable);
    ShowPart(closeButton, !isUsable);
    if (!isUsable)
        return notUseText->SetText(FormatText("{0} {1}", NamesOf(item->EquipItemJobs), TextHelper::Get("전용")));

    for (const auto line : rootStatDiff->GetObject()->GetComponentsInChildren<UICharacterStatBoxDiff>()) {
        line->Setting(characterData, newCharacterData);
    }
}

void UIPopupConfirmEquipItem::CBButtonEquip() {
    if (!IsOpen()) return;
    // The note is shown just when the piece is unusable, so its visibility serves as the stored
    // answer to that question.
    if (notUseText->GetObject()->IsActiveSelf()) {
        return Notify(TextHelper::Get("장비장착제한", GameDataManager::GetCharacterName(characterId)));
    }
    // Closed before the report, so the caller finds this popup out of the way when it acts.
    Close();
    onEquip();
}

}  // namespace game
