/*
 * Draws one slot and keeps track of the piece shown in it. `Setting` prepares the slot's own look
 * and then takes the same path as a later swap, `ChangeEquipItem`, which turns to `Unequip` when
 * there is no piece. The hero's records are not touched here, so the caller has to update them
 * alongside.
 */
#include "game/screens/character/ui_equip_slot_item.h"

#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/fx_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"

namespace game {

REGISTER_TYPE(UIEquipSlotItem, Component)

void UIEquipSlotItem::OnCreate() {
    GetComponent<Button>()->onClick.Subscribe(this, &UIEquipSlotItem::OnClick);
}

void UIEquipSlotItem::OnClick() {
    if (const auto callback = onSelected) callback(this);
}

Ref<UIEquipSlotItem> UIEquipSlotItem::Setting(EnumDataEquipKind equipKind,
                                              std::shared_ptr<UserDataEquipItem> equipItemData, OnSelected onSelected) {
    equipKind_ = equipKind;
    // Stored here as well because `ChangeEquipItem` returns before its own assignment when the
    // piece is null. Without this, a slot set up as empty could still hand out an earlier piece.
    equipItemData_ = equipItemData;
    this->onSelected = std::move(onSelected);
    emptyIconImageGroup->SetImage(equipKind);
    HidePart(fxEquip);
    ChangeEquipItem(std::move(equipItemData), /*showFX=*/false);
    return this;
}

void UIEquipSlotItem::ChangeEquipItem(std::shared_ptr<UserDataEquipItem> equipItemData, bool showFX) {
    if (!equipItemData) return Unequip();
    equipItemData_ = std::move(equipItemData);
    const UserDataEquipItem& piece = *equipItemData_;
    // `IsVornStone` judges by `id_`, so the id has to be set before the lines below ask.
    id_ = piece.id;
    vornStoneGroupId_ = IsVornStone() ? GameDataManager::GetData().gameDataVornStone[id_].groupId.value_or(0) : 0;

    ShowPart(equipFrame);
    if (showFX) FXHelper::Play(fxEquip);
    nameText->SetText(EquipmentName(id_));
    itemImageGroup->SetImage(id_);
    const bool hasAttr = !IsVornStone() && piece.attr != EnumDataBattleAttr::None;
    ShowPart(attrImageGroup, hasAttr);
    if (hasAttr) attrImageGroup->SetImage(piece.attr);
    // A piece of level 1 shows no number; from level 2 on it does.
    ShowPart(levelNumber, piece.level > 1);
    levelNumber->SetValue(piece.level, /*withAnimate=*/false);
}

void UIEquipSlotItem::Unequip() {
    id_ = 0;
    vornStoneGroupId_ = 0;
    HidePart(equipFrame);
}

}  // namespace game
