#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/data/fields.h"
#include "game/gamedata/enum_data.h"

namespace game {

/// Equipment and relic stones share one kind of record and the same slots; the id tells them apart.
constexpr bool IsEquipmentId(int id) {
    return id <= 9999;
}
constexpr bool IsVornStoneId(int id) {
    return id >= 10001 && id <= 19999;
}

/// A stack of one item in the run's inventory.
struct UserDataItem {
    UserDataItem() = default;
    UserDataItem(std::uint64_t createId, int id, int count);
    /// Takes a new `createId` from the player's counter.
    UserDataItem(int id, int count);

    int id = 0;
    int count = 0;
    std::uint64_t createId = 0;
    /// When it was made, in local-time ticks.
    std::int64_t datetime = 0;
    FIELDS(id, count, createId, datetime)
};

/// One piece of equipment or one relic stone.
struct UserDataEquipItem {
    UserDataEquipItem() = default;
    UserDataEquipItem(std::uint64_t createId, int id, int level);

    /// Whether the two would serve alike: the same id, level and attribute.
    bool IsEqual(const UserDataEquipItem& other) const;
    /// No piece takes runes: always false.
    bool EquipRune(int /*runeItemId*/) { return false; }
    bool UnequipRune(int slotIndex);

    std::uint64_t createId = 0;
    int id = 0;
    int level = 0;
    /// When it was made, in local-time ticks.
    std::int64_t datetime = 0;
    EnumDataBattleAttr attr = EnumDataBattleAttr::None;
    std::vector<int> equippedRunes;
    bool isEquipped = false;
    FIELDS(createId, id, level, datetime, attr, equippedRunes, isEquipped)
};

/// Whatever an inventory cell can hold, or nothing.
using InventoryRecord = std::variant<std::monostate, std::shared_ptr<UserDataItem>, std::shared_ptr<UserDataEquipItem>>;

/// One of a monster's rolled drops.
struct UserDataDropItem {
    EnumDataDropItemMethod method = EnumDataDropItemMethod::Item;
    /// An item id or a drop table's id; a character id with the method `Character`.
    int itemId = 0;
    /// The piece that was rolled from the drop table, once it has been.
    std::shared_ptr<UserDataEquipItem> equipItemData;
    FIELDS(method, itemId, equipItemData)
};

/// One offer of the merchant: either an item or a piece of equipment.
struct UserDataStoreItem {
    InventoryRecord GetItem() const;
    bool IsEqual(int id) const { return id == (itemData ? itemData->id : equipItemData->id); }

    std::shared_ptr<UserDataItem> itemData;
    std::shared_ptr<UserDataEquipItem> equipItemData;
    bool isSoldout = false;
    FIELDS(itemData, equipItemData, isSoldout)
};

}  // namespace game
