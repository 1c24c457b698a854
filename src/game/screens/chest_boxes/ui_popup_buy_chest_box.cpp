/*
 * Fills the slots from the player's list of bought boxes, in order, and handles buying into and
 * removing from them. In the title room an empty slot opens the select popup, whose purchase comes
 * back through OnBought; elsewhere the rows are listed without a callback. The list is the one
 * source: after a purchase or a removal, Reflash runs over it again.
 */
#include "game/screens/chest_boxes/ui_popup_buy_chest_box.h"

#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/player/user_data_manager.h"
#include "game/screens/chest_boxes/ui_chest_box_item.h"
#include "game/server/rest_api.h"

namespace game {
namespace {

const std::vector<int>& BoughtBoxes() {
    return UserDataManager::Instance().Player->buyChestBoxes;
}

}  // namespace

REGISTER_TYPE(UIPopupBuyChestBox, UIPopup)
REGISTER_TYPE(UIPopupBuyChestBoxSelect, UIPopup)

void UIPopupBuyChestBox::OnCreate() {
    UIPopup::OnCreate();
    items = rootBox->GetObject()->GetComponentsInChildren<UIChestBoxItem>();
}

void UIPopupBuyChestBox::OnEnterStart() {
    UIPopup::OnEnterStart();
    const bool isInTitleRoom = DungeonManager::Instance().CheckState(DungeonManager::State::Title);
    rootBox->GetObject()->SetActive(isInTitleRoom);
    impossibleFrame->SetActive(!isInTitleRoom);
    isInTitleRoom ? Reflash() : UIChestBoxBuyItem::Stock(rootImpossileItemList, itemTemplate, {});
}

void UIPopupBuyChestBox::OnExitStart() {
    UIPopup::OnExitStart();
    DungeonManager::Instance().panelPlayer->ReflashBuyChestBoxes();
}

void UIPopupBuyChestBox::Reflash() {
    const std::vector<int>& bought = BoughtBoxes();
    for (size_t i = 0; i < items.size(); ++i) {
        // Slots past the list's end get 0, which empties them. With boxes 3 and 5, removing 3
        // leaves only 5, which moves to the first slot while the second empties.
        items[i]->Setting(i < bought.size() ? bought[i] : 0, Owned(this, &UIPopupBuyChestBox::OnAdd),
                          Owned(this, &UIPopupBuyChestBox::OnRemove));
    }
}

void UIPopupBuyChestBox::OnAdd() {
    if (BoughtBoxes().size() >= items.size()) return;
    UIPopupBuyChestBoxSelect::Popup()->Open(Owned(this, &UIPopupBuyChestBox::OnBought));
}

void UIPopupBuyChestBox::OnBought(int boxId) {
    const size_t count = BoughtBoxes().size();
    // The new box is taken to be last in the list. Showing it first with its effect works because
    // Reflash then finds the same id there and leaves the slot alone.
    if (count > 0 && count <= items.size()) items[count - 1]->Setting(boxId, /*showGetFx=*/true);
    // The server's list may also hold what was bought on another device.
    Reflash();
    // Online the list stays open for the next purchase, but only while there is a slot for one.
    if (!RestAPI::Instance().IsConnected || count >= items.size()) UIPopupBuyChestBoxSelect::Popup()->Close();
}

void UIPopupBuyChestBoxSelect::Open(const UIChestBoxBuyItem::OnBuy& onBuy) {
    Open();
    UIChestBoxBuyItem::Stock(content, itemTemplate, onBuy);
}

}  // namespace game
