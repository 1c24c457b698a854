/*
 * Brings loot to the player and keeps the run's inventory cells in step with what is owned.
 * GetItemRoutine sends each piece by its data row to the inventory, to a random hero as experience
 * or AP, or straight back to the pool. Each delivery flies the loot first and pays it out on
 * arrival, so a routine takes what it needs from the object beforehand. The cells in myItems are
 * built by MakeMyItems and then follow the inventory's update event until ClearMyItems
 * unsubscribes.
 */
#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_item.h"
#include "game/battle/hud/ui_character_info_frame.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/shuffe_utility.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/inventory/ui_inventory_item.h"

namespace game {
namespace {

constexpr float kLevelUpEffectDelay = 0.3f;
constexpr float kLevelUpEffectHeight = 0.2f;
constexpr float kLevelUpEffectTime = 1;
constexpr float kSpentCellLifetime = 1;

// The row belongs to the game data and not to the loot, so callers may go on reading it after the
// loot has gone back to the pool.
const GameDataItem& RowOf(Ref<BattleItem> item) {
    return GameDataManager::GetData().gameDataItem[item->itemId];
}

/// Flies the loot there and pops it. The object must not be read afterwards: it is on its way back to the pool.
Routine DeliverRoutine(Ref<BattleItem> item, Vec3 destination) {
    const Completion arrived;
    item->Move(destination, DungeonManager::MOVE_ITEM_TIME, arrived.Callback());
    co_await arrived;
    item->Pop();
}

// A stack is spent at a count of 0 or less, a piece of equipment also once the player's data no
// longer finds its createId.
bool IsSpent(const UIInventoryItem& cell) {
    const auto piece = cell.EquipItemUserData();
    return cell.Count() <= 0 || (piece && !UserDataManager::Instance().GetEquipItem(piece->createId));
}

}  // namespace

Routine DungeonManager::GetItemRoutine(Ref<BattleItem> item) {
    const GameDataItem& row = RowOf(item);
    // Listed for the stage clear popup first, while the loot is still whole; every branch below
    // ends by giving it up.
    UIPopupStageClear::Popup()->AddItem(item);

    // Coins go this way whatever their category, so the branches after it see only GetNow items
    // that are not coins. One that is neither AP nor Exp is recycled and gives nothing more.
    if (row.catagory != EnumDataItemCatagory::GetNow || row.kind == EnumDataItemKind::Coin) {
        co_await ItemMoveToInventoryRoutine(item);
    } else if (row.kind == EnumDataItemKind::AP) {
        co_await GetAPRoutine(item);
    } else if (row.kind == EnumDataItemKind::Exp) {
        co_await GetExpRoutine(item);
    } else {
        Recycle(item);
    }
}

Routine DungeonManager::ItemMoveToInventoryRoutine(Ref<BattleItem> item) {
    const GameDataItem& row = RowOf(item);
    const auto equipment = item.As<BattleItemDropEquipItem>();
    // Taken before the flight, because the shared pointer keeps the equipment data alive after its
    // carrier is recycled. It stays null for loot that is not equipment.
    const std::shared_ptr<UserDataEquipItem> piece = equipment ? equipment->dropEquipItemData : nullptr;
    co_await DeliverRoutine(item, inventoryModel->GetTransform()->Position());

    UserDataManager& user = UserDataManager::Instance();
    // Coins are added without a popup, so there is nothing to wait for.
    if (row.kind == EnumDataItemKind::Coin) co_return user.SetCoin(user.Coin() + LootAmount(row));

    const Completion closed;
    if (row.catagory == EnumDataItemCatagory::DropEquipItem) {
        panelBattle->OpenGetItem(user.AddEquipItem(piece, /*isCallUpdate=*/true), closed.Callback());
    } else {
        panelBattle->OpenGetItem(user.AddItem(row.id, 1, /*isCallUpdate=*/true), closed.Callback());
    }
    co_await closed;
}

Routine DungeonManager::GetExpRoutine(Ref<BattleItem> item) {
    // The amount is worked out before DeliverRoutine, after which the item can't be asked any
    // more.
    const int amount = LootAmount(RowOf(item));
    const Ref<BattleCharacter> receiver = ShuffeUtility::RandomValue(characters);
    co_await DeliverRoutine(item, receiver->CenterPosition());
    co_await CharacterGetExpRoutine(receiver, amount);
}

Routine DungeonManager::GetAPRoutine(Ref<BattleItem> item) {
    const Ref<BattleCharacter> receiver = ShuffeUtility::RandomValue(characters);
    co_await DeliverRoutine(item, receiver->CenterPosition());
    receiver->AddAPCount(1, /*withCooltimeFull=*/true);
    lastRewardedHero = receiver;
    co_await PlayGuideOnce(ControlGuideKind::FirstGetAPItem);
}

// Pays the experience into the record at once and shows the same amount on the hero and its frame.
// Without a level gained it ends after the guide. Otherwise the effect plays and one popup handles
// all the levels: a gain of 2 opens it once with 2, about 1.3 seconds after the guide.
Routine DungeonManager::CharacterGetExpRoutine(Ref<BattleCharacter> chr, int expValue) {
    const std::shared_ptr<UserDataCharacter> record = chr->characterUserData;
    const int levelupCount = record->AddExp(expValue);
    chr->Display->AddExp(expValue);
    if (chr->infoFrame) chr->infoFrame->AddExp(expValue);
    lastRewardedHero = chr;
    co_await PlayGuideOnce(ControlGuideKind::FirstGetEXPItem);
    if (levelupCount == 0) co_return;

    co_await WaitSeconds(kLevelUpEffectDelay);
    fxLevelup->GetTransform()->SetPosition(chr->GetTransform()->Position() + Vec3::Up() * kLevelUpEffectHeight);
    FXHelper::Play(fxLevelup);
    co_await WaitSeconds(kLevelUpEffectTime);

    const Completion chosen;
    panelBattle->OpenLevelUp(record, levelupCount, chosen.Callback());
    co_await chosen;

    // Waits for the popup to close, so that the bars, the stats and then the stones follow the
    // record as the choice left it.
    chr->Display->SetExp(record);
    if (chr->infoFrame) chr->infoFrame->SetExp(record);
    chr->StatUpdate();
    for (const Ref<VornStone> stone : chr->eqippedVornStones) stone->EventChangeHP();
}

void DungeonManager::MakeMyItems() {
    // Clearing first makes a second call harmless: the old cells and the old subscription go
    // before new ones are made.
    ClearMyItems();
    for (const auto& item : CurrentRun().items) AddMyItem(item);
    for (const auto& piece : CurrentRun().equipItems) AddMyItem(piece);
    myItemBuffer->GetObject()->SetActive(false);
    UserDataManager::Instance().onUpdateInventory.Subscribe(this, &DungeonManager::UpdateMyItems);
}

void DungeonManager::ClearMyItems() {
    UserDataManager::Instance().onUpdateInventory.Unsubscribe(this);
    // The list is emptied before the first cell is recycled, so myItems never holds a cell that is
    // back in the pool.
    for (const Ref<UIInventoryItem> cell : std::exchange(myItems, {})) Recycle(cell);
}

void DungeonManager::AddMyItem(const InventoryRecord& record) {
    const Ref<UIInventoryItem> cell = Spawn(inventoryItemTemplate, myItemBuffer);
    cell->Setting(record, {});
    myItems.push_back(cell);
}

// A record that names an item refreshes its cell or adds one, but never removes any. An empty
// record (monostate) stands for a general change: every cell is refreshed and the spent ones are
// dropped.
void DungeonManager::UpdateMyItems(const InventoryRecord& newItemData) {
    if (!std::holds_alternative<std::monostate>(newItemData)) {
        const auto shown =
            std::ranges::find_if(myItems, [&](Ref<UIInventoryItem> cell) { return cell->IsEqual(newItemData); });
        return shown == myItems.end() ? AddMyItem(newItemData) : (*shown)->Reflash();
    }
    std::erase_if(myItems, [](Ref<UIInventoryItem> cell) {
        // Refreshed before the test, so that IsSpent judges the current count.
        cell->Reflash();
        if (!IsSpent(*cell)) return false;
        // The cell leaves myItems at once, but its object is handed back only after
        // kSpentCellLifetime.
        Recycle(cell, kSpentCellLifetime);
        return true;
    });
}

}  // namespace game
