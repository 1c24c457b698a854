#pragma once

#include <vector>

#include "game/screens/chest_boxes/ui_chest_box_buy_item.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIChestBoxItem;

/// The slots whose boxes the next run opens first. Outside the title room it only lists what is on sale.
class UIPopupBuyChestBox : public UIPopupOf<UIPopupBuyChestBox> {
public:
    void Reflash();
    void OnAdd();
    void OnRemove(int /*boxId*/) { Reflash(); }

    Ref<Transform> rootBox;
    Ref<Object> impossibleFrame;
    Ref<Transform> rootImpossileItemList;
    Ref<UIChestBoxBuyItem> itemTemplate;
    FIELDS(rootBox, impossibleFrame, rootImpossileItemList, itemTemplate)

    std::vector<Ref<UIChestBoxItem>> items;

private:
    void OnCreate() override;
    void OnEnterStart() override;
    void OnExitStart() override;
    void OnBought(int boxId);
};

/// The boxes on sale, for an empty slot.
class UIPopupBuyChestBoxSelect : public UIPopupOf<UIPopupBuyChestBoxSelect> {
public:
    using UIPopup::Open;
    /// The rows keep the `onBuy` of the first opening.
    void Open(const UIChestBoxBuyItem::OnBuy& onBuy);

    Ref<Transform> content;
    Ref<UIChestBoxBuyItem> itemTemplate;
    FIELDS(content, itemTemplate)
};

}  // namespace game
