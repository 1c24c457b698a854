/*
 * Uses consumable items from the inventory. `OnSelectedConsumable` picks a popup by the item's
 * kind; the four special kinds report back to a handler of their own, and the others go through a
 * plain question. Each path spends one item through `Consume` once the choice is made, then
 * redraws what the item changed.
 */
#include "game/battle/battle_character.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/dungeon/popups/ui_popup_rest_menu.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/character/item_popups.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

/// How long the cell of a spent stack stays for its effect.
constexpr float kUseEffectTime = 0.3f;

const GameDataItem& RowOf(Ref<UIInventoryItem> item) {
    return GameDataManager::GetData().gameDataItem[item->ID()];
}

}  // namespace

void UIPopupCharacterViewer::OnSelectedConsumable(Cell item) {
    // The cell of a spent stack stays for a moment while its effect plays. A tap in that time must
    // not use the item again.
    if (item->Count() <= 0) return;
    const GameDataItem& row = RowOf(item);
    switch (row.kind.value()) {
        case EnumDataItemKind::EquipUpgrade:
            return UIPopupEquipUpgrade::Popup()->Open(
                Owned(this, [this, item](const auto& createIds) { OnEquipUpgraded(item, createIds); }));
        case EnumDataItemKind::StoneChange:
            return UIPopupVornStoneChange::Popup()->Open(
                Owned(this, [this, item](std::uint64_t createId) { OnVornStoneChanged(item, createId); }));
        case EnumDataItemKind::CardCountUp:
            // The amount comes from the first battle effect in the item's row. A row of this kind
            // needs that effect and its value, or the lookup throws.
            return UIPopupCardSizeUp::Popup()->Open(
                character_, static_cast<int>(row.battleEffect.at(0).value.value()), item->Count(),
                Owned(this, [this, item](int cardId) { OnCardSizedUp(item, cardId); }));
        case EnumDataItemKind::Rest:
            return UIPopupRestMenu::Popup()->Open(Owned(this, [this, item] { OnRested(item); }));
        default: return AskToUse(item);
    }
}

void UIPopupCharacterViewer::AskToUse(Cell item) {
    const GameDataItem& row = RowOf(item);
    const std::string question =
        TextHelper::Get("아이템사용확인", '"' + TextHelper::Get(row.name) + '"', TextHelper::Get(row.infomation));
    AskYesNo(question, "사용", "닫기", Owned(this, [this, item] {
                 // If the hero cannot use the item, nothing is spent and the screen stays as it
                 // is.
                 if (!character_->UseConsumableItem(item->ID())) return;
                 Consume(item, /*showUseFX=*/true);
                 StatUpdate();
             }));
}

void UIPopupCharacterViewer::OnEquipUpgraded(Cell item, const std::vector<std::uint64_t>& createIds) {
    Consume(item, /*showUseFX=*/false);
    // Starts at 1 to spare the improved piece. With the ids 7, 9 and 12, the cells of 9 and 12 go
    // and that of 7 is redrawn.
    for (std::size_t merged = 1; merged < createIds.size(); ++merged) inventory->RemoveItem(createIds[merged]);
    if (const Cell upgraded = inventory->GetItem(createIds.front())) upgraded->Reflash();

    const auto holder = HolderOf(createIds.front());
    // A piece that nobody wears affects no stats or slots. The holder may be another hero than the
    // one on screen, so its stats are updated through `holder`.
    if (!holder) return;
    holder->StatUpdate();
    // Slots draw a piece's level when they are filled, so they are built again to show the new
    // one.
    MakeEquipSlots();
    StatUpdate();
}

void UIPopupCharacterViewer::OnVornStoneChanged(Cell item, std::uint64_t createId) {
    Consume(item, /*showUseFX=*/false);
    if (const Cell stone = inventory->GetItem(createId)) stone->Reflash();
}

void UIPopupCharacterViewer::OnCardSizedUp(Cell item, int cardId) {
    Consume(item, /*showUseFX=*/false);
    for (const auto row : deckCards) {
        if (row->ID() == cardId) row->Reflash();
    }
}

void UIPopupCharacterViewer::OnRested(Cell item) {
    Consume(item, /*showUseFX=*/false);
    Close();
}

void UIPopupCharacterViewer::Consume(Cell item, bool showUseFX) {
    if (showUseFX) FXHelper::Play(item->fxUse);
    // A true result is taken to mean that some are left: from 3 the cell goes on with 2, while
    // after the last one it is removed.
    if (UserDataManager::Instance().AddItem(item->ID(), -1, /*isCallUpdate=*/true)) return item->Reflash();

    if (showUseFX) {
        // The cell has to outlast the effect that plays on it, so its removal is put off.
        StartRoutine(RemoveConsumableItemRoutine(item->CreateId()));
    } else {
        inventory->RemoveItem(item->CreateId());
    }
}

Routine UIPopupCharacterViewer::RemoveConsumableItemRoutine(std::uint64_t createId) {
    co_await WaitSeconds(kUseEffectTime);
    inventory->RemoveItem(createId);
}

}  // namespace game
