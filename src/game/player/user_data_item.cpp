/*
 * Stamps new stacks and pieces with the current time, compares and changes pieces, and unwraps a
 * merchant's offer.
 */
#include "game/player/user_data_item.h"

#include "game/core/time_helper.h"
#include "game/player/user_data_manager.h"

namespace game {

UserDataItem::UserDataItem(std::uint64_t createId, int id, int count)
    : id(id), count(count), createId(createId), datetime(TimeHelper::Now().ticks) {}

UserDataItem::UserDataItem(int id, int count) : UserDataItem(UserDataManager::Instance().CreateItemId(), id, count) {}

UserDataEquipItem::UserDataEquipItem(std::uint64_t createId, int id, int level)
    : createId(createId), id(id), level(level), datetime(TimeHelper::Now().ticks) {}

bool UserDataEquipItem::IsEqual(const UserDataEquipItem& other) const {
    return id == other.id && level == other.level && attr == other.attr;
}

bool UserDataEquipItem::UnequipRune(int slotIndex) {
    // A 0 marks an empty slot. Erasing moves later runes down: {5, 7, 9} without slot 1 becomes
    // {5, 9}.
    if (slotIndex < 0 || slotIndex >= std::ssize(equippedRunes) || equippedRunes[slotIndex] == 0) return false;
    equippedRunes.erase(equippedRunes.begin() + slotIndex);
    return true;
}

InventoryRecord UserDataStoreItem::GetItem() const {
    // The item wins if both are set. With neither, the result holds a null equipment pointer, not
    // `monostate`.
    if (itemData) return itemData;
    return equipItemData;
}

}  // namespace game
