/*
 * Redraws the bag's cells and count, and folds its list open and shut. The list object's active
 * flag serves as the open state, so no separate flag has to be kept in step.
 */
#include "game/dungeon/panels/inventory.h"

#include "engine/ui/rect_transform.h"
#include "game/core/object_pool.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

constexpr float kFoldTime = 0.15f;

}  // namespace

REGISTER_TYPE(Inventory, Component, CBButtonClick)

void Inventory::Reflash() {
    std::erase_if(items, [](Ref<UIInventoryItem> cell) {
        cell->Reflash();
        const bool isSpent = cell->Count() <= 0;
        // A spent cell goes back to the pool and leaves the list in the same pass, so no recycled
        // cell stays in items.
        if (isSpent) Recycle(cell);
        return isSpent;
    });
    countNumber->SetValue(UserDataManager::Instance().ItemCount());
}

void Inventory::Show() {
    SetShown(listTransform, true);
    Unfold(listTransform);
}

void Inventory::Hide() {
    if (!listTransform->GetObject()->IsActiveSelf()) return;
    tween::Kill(listTransform);
    // The list stays active until the fold ends. A tap within those 0.15 seconds therefore counts
    // as closing again and reports false.
    tween::ScaleX(listTransform, 0, kFoldTime).OnComplete([list = listTransform] { SetShown(list, false); });
}

void Inventory::CBButtonClick() {
    const bool opens = !listTransform->GetObject()->IsActiveSelf();
    opens ? Show() : Hide();
    if (onInventoryClick) onInventoryClick(opens);
}

}  // namespace game
