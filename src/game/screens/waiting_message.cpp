#include "game/screens/waiting_message.h"

#include "game/core/text_helper.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

void BeginWaiting(std::string message) {
    UINavigation::Get().DisableBack();
    UIPopupAlertBox::Popup()->OpenMessageMode(std::move(message));
}

void EndWaiting() {
    UINavigation::Get().EnableBackByForce();
    UIPopupAlertBox::Popup()->Close();
}

void EndWaitingWithNotice(std::string message) {
    UIPopupAlertBox::Popup()->PopupMode(std::move(message), TextHelper::Get("확인"));
}

}  // namespace game
