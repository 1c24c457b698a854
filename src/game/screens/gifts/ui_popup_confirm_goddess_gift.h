#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIInventoryItem;
struct UserDataEquipItem;

/// Offers a piece of gear for each hero in return for watching an advertisement to its end.
class UIPopupConfirmGoddessGift : public UIPopupOf<UIPopupConfirmGoddessGift> {
public:
    using UIPopup::Open;
    void Open(std::function<void()> onClosed);
    void CBButtonView();
    void OnGetReward();
    void OnADClosed();

    std::vector<Ref<UIInventoryItem>> giftItems;
    Ref<Button> viewButton;
    Ref<Button> closeButton;
    FIELDS(giftItems, viewButton, closeButton)

    bool isGetReward = false;
    /// In party order.
    std::vector<std::shared_ptr<UserDataEquipItem>> gifts;

private:
    void SetClickable(bool isClickable);
    Routine GrantRoutine();
};

}  // namespace game
