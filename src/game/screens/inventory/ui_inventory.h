#pragma once

#include "game/screens/inventory/ui_inventory_item.h"

namespace game {

class BattleCharacter;

class UIInventoryTab : public Component {
public:
    void Select(bool isSelect);

    InventoryTabCategory category = InventoryTabCategory::All;
    Ref<Object> normal;
    Ref<Object> focus;
    Ref<Object> newMark;
    FIELDS(category, normal, focus, newMark)

private:
    void OnCreate() override;
};

/// A grid of item cells with category tabs. It borrows the cells of the run's things from the dungeon controller, which
/// alone returns them to the pool; only the cells of the merchant's stock are its own.
class UIInventory : public Component {
public:
    NESTED_ENUM(Mode, Use, Store)
    using OnSelect = UIInventoryItem::OnSelect;

    void OpenWithUse(Ref<BattleCharacter> useCharacter, const OnSelect& onSelectedItem);
    void OpenWithStoreMyItem(const OnSelect& onSelectedItem);
    void OpenWithStoreItem(const std::vector<std::shared_ptr<UserDataStoreItem>>& itemDatas,
                           const OnSelect& onSelectedItem);
    void OpenWithDonation(const OnSelect& onSelectedItem);

    void SelectTab(Ref<UIInventoryTab> newTab, bool isPageReflash = true);
    void PageReflash(bool isItemReflash);

    void ClearItems();
    void AddItem(const InventoryRecord& data, const OnSelect& onSelectedItem);
    /// Also hides the cell.
    void RemoveItem(std::uint64_t createId);
    bool ContainsItem(Ref<UIInventoryItem> item) const;
    Ref<UIInventoryItem> GetItem(std::uint64_t createId) const;
    /// By table id: the first of a stack, the second of equipment.
    Ref<UIInventoryItem> GetItem(int id) const;
    Ref<UIInventoryItem> GetEquipItem(int id) const;
    void UneqipItem(std::uint64_t createId);

    void Validate() override;

    Ref<Transform> rootTab;
    Ref<Transform> page;
    Ref<UIInventoryItem> itemTemplate;
    FIELDS(rootTab, page, itemTemplate)

    Mode mode = Mode::Use;
    TradeKind tradeKind = TradeKind::Buy;
    std::vector<Ref<UIInventoryTab>> tabs;
    std::vector<Ref<UIInventoryItem>> items;
    Ref<UIInventoryTab> selectedTab;
    Ref<BattleCharacter> useCharacter;

private:
    void OnCreate() override;
    /// Lists the run's cells that have a price of that kind.
    void BorrowCells(TradeKind pricedFor, const OnSelect& onSelectedItem);
    void List(Ref<UIInventoryItem> cell, const OnSelect& onSelectedItem);
    Ref<UIInventoryItem> MakeCell(const InventoryRecord& data);
    void ShowFirstTab();
    bool IsOnPage(const UIInventoryItem& cell) const;

    std::vector<Ref<UIInventoryItem>> ownCells_;
};

}  // namespace game
