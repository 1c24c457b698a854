/*
 * Shows the button that opens the chest-box popup, with a count that follows the owned boxes
 * through a subscription made at creation.
 */
#include "game/screens/chest_boxes/ui_chest_box_button.h"

#include "engine/tween/tween.h"
#include "game/core/fx_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/chest_boxes/ui_popup_buy_chest_box.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

constexpr int kPictureBoxId = 5;

}  // namespace

REGISTER_TYPE(UIChestBoxButton, Component, CBButtonClick)

void UIChestBoxButton::OnCreate() {
    UserDataManager::Instance().onUpdateHasChestBox.Subscribe(this, &UIChestBoxButton::OnUpdateHasCount);
}

void UIChestBoxButton::Init() {
    isFirstShown = false;
    GetObject()->SetActive(false);
}

void UIChestBoxButton::Show() {
    GetObject()->SetActive(true);
    boxImageGroup->SetImage(kPictureBoxId);
    // Init clears the flag, so the punch and effect play on the first Show after it; a second Show
    // only refreshes picture and count.
    if (!std::exchange(isFirstShown, true)) {
        box->SetLocalScale(1);
        tween::PunchScale(box, Vec3::One() * 0.2f, 0.15f);
        FXHelper::Play(fxShow);
    }
    // The count is read here as well, so the number is right at once without waiting for the next
    // update.
    OnUpdateHasCount(UserDataManager::Instance().GetHasChestBoxCount(0));
}

void UIChestBoxButton::CBButtonClick() {
    UIPopupBuyChestBox::Popup()->Open();
}

void UIChestBoxButton::OnUpdateHasCount(int count) {
    hasNumber->SetValue(count, /*withAnimate=*/false);
}

}  // namespace game
