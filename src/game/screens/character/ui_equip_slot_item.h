/*
 * Declares the slot widget of the hero screen, which pairs a fixed slot kind with a piece that can
 * change. Whether the slot is filled is told by `ID`, not by `equipItemData`, which outlives an
 * `Unequip`.
 */
#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/player/user_data_item.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class UIImageGroup;
class UINumber;

/// One of a hero's slots, with the gear or relic stone in it.
class UIEquipSlotItem : public Component {
public:
    using OnSelected = std::function<void(Ref<UIEquipSlotItem>)>;

    Ref<UIEquipSlotItem> Setting(EnumDataEquipKind equipKind, std::shared_ptr<UserDataEquipItem> equipItemData,
                                 OnSelected onSelected);
    // A null piece empties the slot. `showFX` has no effect then.
    void ChangeEquipItem(std::shared_ptr<UserDataEquipItem> equipItemData, bool showFX);
    void Unequip();

    EnumDataEquipKind equipKind() const { return equipKind_; }
    /// Of an emptied slot, the piece that it last showed.
    const std::shared_ptr<UserDataEquipItem>& equipItemData() const { return equipItemData_; }
    /// Both 0 when there is none.
    int ID() const { return id_; }
    // A stone that belongs to no group also gives 0, so 0 alone does not mean that the slot is
    // empty.
    int vornStoneGroupId() const { return vornStoneGroupId_; }
    bool IsVornStone() const { return IsVornStoneId(id_); }

    Ref<UIImageGroup> emptyIconImageGroup;
    Ref<Object> equipFrame;
    Ref<UIImageGroup> itemImageGroup;
    Ref<UIImageGroup> attrImageGroup;
    Ref<Label> nameText;
    Ref<UINumber> levelNumber;
    Ref<ParticleSystem> fxEquip;
    FIELDS(emptyIconImageGroup, equipFrame, itemImageGroup, attrImageGroup, nameText, levelNumber, fxEquip)

    OnSelected onSelected;

private:
    void OnCreate() override;
    void OnClick();

    EnumDataEquipKind equipKind_ = EnumDataEquipKind::Weapon;
    // Shared with the caller, not a copy: a change to the record's `isEquipped` through this
    // pointer is seen by its other holders.
    std::shared_ptr<UserDataEquipItem> equipItemData_;
    int id_ = 0;
    int vornStoneGroupId_ = 0;
};

}  // namespace game
