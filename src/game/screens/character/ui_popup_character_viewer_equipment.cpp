/*
 * Puts gear and stones on a hero and takes them off. A tap on a filled slot is turned into a tap
 * on the matching inventory cell, so both end in `OnSelectedEquipment`, which refuses pieces worn
 * by another hero and opens the popup for gear or for stones. The confirmed choice then has to
 * reach the slot widget, the inventory marks and the battle character together. Gear replaces what
 * is in its one slot, while stones look for a free slot or one of the same group.
 */
#include <algorithm>

#include "engine/audio/audio.h"
#include "game/battle/battle_character.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/character/ui_equip_slot_item.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/character/ui_popup_confirm_equip_item.h"
#include "game/screens/character/ui_popup_confirm_vorn_stone.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

using Slot = Ref<UIEquipSlotItem>;

/// Gear is always a hero's first piece, whichever slot shows it.
constexpr int kGearIndex = 0;
constexpr int kWeaponAttrAlarm = 3;

// Gives the first match in slot order, or none.
template <class Test>
Slot FindSlot(const std::vector<Slot>& slots, Test test) {
    const auto found = std::ranges::find_if(slots, test);
    return found == slots.end() ? nullptr : *found;
}

bool Suits(Slot slot, Ref<UIInventoryItem> item) {
    // The two enums are compared by number, so slot kinds and inventory tabs must keep matching
    // values.
    return static_cast<int>(slot->equipKind()) == static_cast<int>(item->tabCatagory);
}

void ExplainAttribute(EnumDataBattleAttr attr) {
    TutorialManager& tutorials = TutorialManager::Instance();
    if (attr == EnumDataBattleAttr::None || tutorials.CheckSituationAlram(kWeaponAttrAlarm)) return;
    tutorials.CallSituationAlram(kWeaponAttrAlarm,
                                 {TextHelper::Get(GameDataManager::GetData().gameDataAttr[attr].name)});
}

}  // namespace

// Looks for the id in the heroes' own lists, not at the piece's `isEquipped`, which does not tell
// who wears it.
Ref<BattleCharacter> UIPopupCharacterViewer::HolderOf(std::uint64_t createId) {
    for (const auto hero : DungeonManager::Instance().characters) {
        if (std::ranges::count(hero->characterUserData->equipItemCreateIds, createId) > 0) return hero;
    }
    return nullptr;
}

int UIPopupCharacterViewer::IndexOf(Slot slot) const {
    return static_cast<int>(std::ranges::find(slotItems, slot) - slotItems.begin());
}

// One suitable slot is returned, but two give none, since the item alone cannot tell which is
// meant.
Slot UIPopupCharacterViewer::OnlySlotFor(Cell item) const {
    const auto suits = [item](Slot slot) { return Suits(slot, item); };
    return std::ranges::count_if(slotItems, suits) == 1 ? FindSlot(slotItems, suits) : nullptr;
}

Slot UIPopupCharacterViewer::SlotOfGroup(Cell stone) const {
    // An optional without a value equals no number. A stone without a group thus matches no slot,
    // not even one whose stone has no group and reports 0.
    const auto group = GameDataManager::GetData().gameDataVornStone[stone->ID()].groupId;
    return FindSlot(slotItems, [group](Slot slot) { return slot->IsVornStone() && group == slot->vornStoneGroupId(); });
}

void UIPopupCharacterViewer::OnSelectedEquippedSlot(Slot slotItem) {
    // This check has to come first, because an emptied slot still hands out its last piece.
    if (slotItem->ID() == 0) return;
    const auto piece = slotItem->equipItemData();
    if (piece == UserDataManager::Instance().GetBaseEquipItemData(characterData_->id)) return;
    if (const Cell cell = inventory->GetItem(piece->createId)) OnSelectedItem(cell);
}

void UIPopupCharacterViewer::OnSelectedEquipment(Cell item) {
    // A piece worn by this hero passes, as the popup is also the way to take it off.
    if (const auto holder = HolderOf(item->CreateId()); holder && holder != character_) {
        return Notify(TextHelper::Get("다른영웅장착중", GameDataManager::GetCharacterName(holder->ID()),
                                      EquipmentName(item->ID())));
    }
    if (IsEquipmentId(item->ID())) return ConfirmGear(item);
    UIPopupConfirmVornStone::Popup()->Open(
        item->EquipItemUserData(), Owned(this, [this, item](bool isEquip) { OnConfirmedVornStone(item, isEquip); }));
}

void UIPopupCharacterViewer::ConfirmGear(Cell item) {
    // `Equip` uses the slot without a check of its own and relies on this one.
    if (!OnlySlotFor(item)) return;
    // The popup compares two records: the hero's own, and a preview with the piece set and the
    // stats worked out again. The real change waits for `Equip`.
    const auto preview = characterData_->ShallowCopy();
    preview->SetEquipItem(kGearIndex, item->CreateId());
    preview->StatUpdate();
    UIPopupConfirmEquipItem::Popup()->Open(*characterData_, *preview, item->EquipItemUserData(),
                                           Owned(this, [this, item] { Equip(item); }));
}

void UIPopupCharacterViewer::Equip(Cell item) {
    if (!item->IsJob(characterData_->id)) {
        return Notify(TextHelper::Get("장비장착제한", GameDataManager::GetCharacterName(characterData_->id)));
    }

    const Slot slot = OnlySlotFor(item);
    const auto tapped = item->EquipItemUserData();
    // Confirming a worn piece means taking it off, and the base weapon takes its place; a piece
    // not worn goes on itself. The flag has to be read here, before the lines below change it.
    const auto gear =
        tapped->isEquipped ? UserDataManager::Instance().GetBaseEquipItemData(characterData_->id) : tapped;
    // A hero without a base weapon keeps what it has, rather than fight with bare hands.
    if (!gear) return;

    // The old piece is released first, because `ChangeEquipItem` replaces the slot's record and
    // the way to the old piece would be gone.
    if (slot->ID() != 0) {
        // The base weapon has no cell in the grid to clear its flag.
        slot->equipItemData()->isEquipped = false;
        inventory->UneqipItem(slot->equipItemData()->createId);
    }
    gear->isEquipped = true;
    if (gear == tapped) item->ShowEquipMark(true);
    slot->ChangeEquipItem(gear, /*showFX=*/true);
    character_->SetEquipItem(kGearIndex, gear);
    // The hero's stats are worked out before the boxes below are redrawn, or they would show the
    // old values.
    character_->StatUpdate();
    StatUpdate();
    ExplainAttribute(characterData_->nowAttr);
}

void UIPopupCharacterViewer::OnConfirmedVornStone(Cell item, bool isEquip) {
    // A second stone of the same group can only replace the first, so the player is asked. The
    // stone popup is closed in the answer to "yes", not before the question.
    if (isEquip && SlotOfGroup(item)) {
        return AskYesNo(TextHelper::Get("보른석교체확인"), "변경", "아니오", Owned(this, [this, item] {
                            UIPopupConfirmVornStone::Popup()->Close();
                            EquipVornStone(item, /*isChange=*/true);
                        }));
    }

    UIPopupConfirmVornStone::Popup()->Close();
    if (isEquip) {
        EquipVornStone(item, /*isChange=*/false);
    } else {
        UnequipVornStone(item);
    }
}

void UIPopupCharacterViewer::EquipVornStone(Cell item, bool isChange) {
    const auto isFree = [item](Slot slot) { return Suits(slot, item) && slot->ID() == 0; };
    // A swap goes to the slot with the stone of the same group, a new stone to the first empty
    // slot that suits it.
    const Slot slot = isChange ? SlotOfGroup(item) : FindSlot(slotItems, isFree);
    if (!slot) return Notify(TextHelper::Get("보른스톤-빈슬롯없음"));
    // Must come before the new stone is shown, since `EmptySlot` takes the ids of the old one from
    // the slot.
    if (isChange) EmptySlot(slot);

    slot->ChangeEquipItem(item->EquipItemUserData(), /*showFX=*/true);
    item->ShowEquipMark(true);
    character_->SetEquipItem(IndexOf(slot), item->EquipItemUserData());
    StatUpdate();
}

void UIPopupCharacterViewer::UnequipVornStone(Cell item) {
    // The id is tested because an emptied slot keeps its last piece and could otherwise match a
    // stone it no longer holds.
    const auto holdsIt = [item](Slot slot) { return slot->ID() != 0 && item->IsEqual(slot->equipItemData()); };
    const Slot slot = FindSlot(slotItems, holdsIt);
    if (!slot) return;
    EmptySlot(slot);
    Audio::PlayNamed("unequip");
    StatUpdate();
}

void UIPopupCharacterViewer::EmptySlot(Slot slot) {
    // `Unequip` sets the slot's id to 0, so the hero has to be told which piece leaves before
    // that.
    character_->UnsetEquipItem(IndexOf(slot), slot->ID());
    inventory->UneqipItem(slot->equipItemData()->createId);
    slot->Unequip();
}

}  // namespace game
