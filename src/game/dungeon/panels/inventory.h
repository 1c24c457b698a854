#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class UIInventoryItem;
class UINumber;

/// A bag button with the number of the run's items, and a list that unfolds beside it.
class Inventory : public Component {
public:
    void Setting() {}
    /// Drops the cells that have run out and redraws the rest.
    void Reflash();
    void Show();
    void Hide();
    void CBButtonClick();

    Ref<UINumber> countNumber;
    Ref<RectTransform> listTransform;
    Ref<UIInventoryItem> itemTemplate;
    FIELDS(countNumber, listTransform, itemTemplate)

    /// Hears whether the tap opened the list.
    std::function<void(bool)> onInventoryClick;
    std::vector<Ref<UIInventoryItem>> items;
};

}  // namespace game
