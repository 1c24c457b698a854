/*
 * Shows items as cells on a page filtered by tabs. Cells have two origins: those in
 * DungeonManager's myItems are shared and merely borrowed by the grid that listed them last, while
 * those in ownCells_ are made here and recycled by ClearItems. Each OpenWith method sets the mode,
 * gathers cells through List and ends in ShowFirstTab, which lays the page out. items holds what
 * the grid lists under all its tabs, and PageReflash decides what of it is visible. AddItem relies
 * on an earlier opening, since the page needs a selected tab.
 */
#include "game/screens/inventory/ui_inventory.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "game/battle/battle_character.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/screens/widgets/widget_parts.h"

namespace game {
namespace {

using Cell = Ref<UIInventoryItem>;

template <class Test>
Cell FindCell(const std::vector<Cell>& cells, Test test) {
    const auto found = std::ranges::find_if(cells, [&](Cell cell) { return cell && test(*cell); });
    return found == cells.end() ? nullptr : *found;
}

}  // namespace

REGISTER_TYPE(UIInventoryTab, Component)
REGISTER_TYPE(UIInventory, Component)

void UIInventoryTab::OnCreate() {
    HidePart(focus);
    HidePart(newMark);
}

void UIInventoryTab::Select(bool isSelect) {
    ShowPart(normal, !isSelect);
    ShowPart(focus, isSelect);
}

void UIInventory::Validate() {
    // ShowFirstTab takes tabs.front() unchecked, so a grid without tabs can't be allowed.
    if (!rootTab || !rootTab->GetComponentInChildren<UIInventoryTab>()) {
        throw Error("an item grid needs a tab: put a UIInventoryTab under its rootTab");
    }
}

void UIInventory::OnCreate() {
    tabs = rootTab->GetObject()->GetComponentsInChildren<UIInventoryTab>();
    for (const auto tab : tabs) {
        tab->GetComponent<Button>()->onClick.Subscribe(this, [this, tab] { SelectTab(tab); });
    }
}

void UIInventory::OpenWithUse(Ref<BattleCharacter> useCharacter, const OnSelect& onSelectedItem) {
    mode = Mode::Use;
    this->useCharacter = useCharacter;
    // Sell only filters here, leaving out items whose selling price is 0; in Use mode List hides
    // prices.
    BorrowCells(TradeKind::Sell, onSelectedItem);
}

void UIInventory::OpenWithStoreMyItem(const OnSelect& onSelectedItem) {
    mode = Mode::Store;
    tradeKind = TradeKind::Sell;
    BorrowCells(tradeKind, onSelectedItem);
}

void UIInventory::OpenWithDonation(const OnSelect& onSelectedItem) {
    mode = Mode::Store;
    tradeKind = TradeKind::Donation;
    BorrowCells(tradeKind, onSelectedItem);
}

void UIInventory::OpenWithStoreItem(const std::vector<std::shared_ptr<UserDataStoreItem>>& itemDatas,
                                    const OnSelect& onSelectedItem) {
    mode = Mode::Store;
    tradeKind = TradeKind::Buy;
    // Runs after mode is set, because ClearItems does nothing in Use mode and old stock would
    // stay.
    ClearItems();
    for (const auto& entry : itemDatas) {
        const Cell cell = MakeCell(entry->GetItem());
        HidePart(cell);
        // A skipped cell stays hidden but is already in ownCells_, so a later ClearItems still
        // recycles it.
        if (cell->CalcPrice(TradeKind::Sell) == 0) continue;
        List(cell, onSelectedItem);
        if (entry->isSoldout) cell->SoldoutMark();
    }
    ShowFirstTab();
}

void UIInventory::BorrowCells(TradeKind pricedFor, const OnSelect& onSelectedItem) {
    items.clear();
    for (const Cell cell : DungeonManager::Instance().myItems) {
        // Hidden first, since a cell that isn't listed this time may still be visible from an
        // earlier grid.
        HidePart(cell);
        if (cell->CalcPrice(pricedFor) != 0) List(cell, onSelectedItem);
    }
    ShowFirstTab();
}

void UIInventory::List(Cell cell, const OnSelect& onSelectedItem) {
    cell->onSelect = onSelectedItem;
    cell->GetTransform()->SetParent(page, /*keepWorldPose=*/false);
    if (mode == Mode::Store) {
        cell->ShowPrice(tradeKind);
    } else {
        cell->HidePrice();
    }
    if (!ContainsItem(cell)) items.push_back(cell);
}

Cell UIInventory::MakeCell(const InventoryRecord& data) {
    return ownCells_.emplace_back(Spawn(itemTemplate, page)->Setting(data));
}

void UIInventory::ShowFirstTab() {
    // Borrowed cells come as the last grid left them, so the page is laid out even when the tab stays the same.
    selectedTab = nullptr;
    SelectTab(tabs.front());
}

void UIInventory::SelectTab(Ref<UIInventoryTab> newTab, bool isPageReflash) {
    if (newTab == selectedTab) return;
    for (const auto tab : tabs) tab->Select(tab->category == newTab->category);
    selectedTab = newTab;
    if (isPageReflash) PageReflash(/*isItemReflash=*/false);
}

bool UIInventory::IsOnPage(const UIInventoryItem& cell) const {
    const InventoryTabCategory category = selectedTab->category;
    if (category == InventoryTabCategory::All) return true;
    if (category != cell.tabCatagory) return false;
    // Only weapons in Use mode are held to the hero's job, and only on the Weapon tab; All shows
    // them regardless. useCharacter isn't read in Store mode.
    return mode != Mode::Use || category != InventoryTabCategory::Weapon || cell.IsJob(useCharacter->ID());
}

void UIInventory::PageReflash(bool isItemReflash) {
    std::vector<Cell> byDate = items;
    std::ranges::stable_sort(byDate, {}, [](Cell cell) { return cell->Date(); });
    for (const Cell cell : byDate) {
        const bool isShown = IsOnPage(*cell);
        ShowPart(cell, isShown);
        if (isShown && isItemReflash) cell->DataSerialize();
        // Moving each cell to the end in date order leaves the page sorted: dates 30, 10, 20
        // become 10, 20, 30. Hidden cells are ordered too, and items keeps its own order.
        cell->GetTransform()->SetAsLastSibling();
    }
}

void UIInventory::ClearItems() {
    if (mode == Mode::Use) return;
    for (const Cell cell : std::exchange(ownCells_, {})) {
        HidePart(cell);
        Recycle(cell);
    }
    items.clear();
}

void UIInventory::AddItem(const InventoryRecord& data, const OnSelect& onSelectedItem) {
    const auto showsIt = [&](const UIInventoryItem& cell) { return cell.IsEqual(data); };
    const Cell shared = FindCell(DungeonManager::Instance().myItems, showsIt);
    // A shared cell that already shows this record is reused, so the item doesn't get a second
    // cell.
    List(shared ? shared : MakeCell(data), onSelectedItem);
    PageReflash(/*isItemReflash=*/false);
}

void UIInventory::RemoveItem(std::uint64_t createId) {
    const Cell cell = GetItem(createId);
    HidePart(cell);
    // Only the listing ends here; a cell made by this grid stays in ownCells_ until ClearItems.
    std::erase(items, cell);
}

bool UIInventory::ContainsItem(Cell item) const {
    return std::ranges::count(items, item) > 0;
}

Cell UIInventory::GetItem(std::uint64_t createId) const {
    return FindCell(items, [=](const UIInventoryItem& cell) { return cell.CreateId() == createId; });
}

// The argument's type picks the overload: an int means the item's id, a std::uint64_t the createId
// of one particular item.
Cell UIInventory::GetItem(int id) const {
    return FindCell(items, [=](const UIInventoryItem& cell) { return cell.ID() == id && cell.ItemUserData(); });
}

Cell UIInventory::GetEquipItem(int id) const {
    return FindCell(items, [=](const UIInventoryItem& cell) { return cell.ID() == id && cell.EquipItemUserData(); });
}

void UIInventory::UneqipItem(std::uint64_t createId) {
    if (const Cell cell = GetItem(createId)) cell->ShowEquipMark(false);
}

}  // namespace game
