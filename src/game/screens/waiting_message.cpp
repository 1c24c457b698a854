/*
 * Asks about a deal and blocks the screen while the server settles it. The question and the
 * waiting message share one alert box, so the order of opening and closing matters.
 */
#include "game/screens/waiting_message.h"

#include "game/core/text_helper.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

void BeginWaiting(std::string message) {
    // Back stays disabled until EndWaiting.
    UIHistory::Get().DisableBack();
    UIPopupAlertBox::Popup()->OpenMessageMode(std::move(message));
}

void EndWaiting() {
    UIHistory::Get().EnableBackByForce();
    UIPopupAlertBox::Popup()->Close();
}

void AskForDeal(std::string question, std::string_view yesKey, std::string_view waitKey, std::function<void()> onServer,
                std::function<void()> onOffline) {
    // Everything is captured by value, as the answer comes after this call has returned. The
    // message is looked up now because `waitKey` is only a view.
    const auto onAnswer = [waitMessage = TextHelper::Get(waitKey), onServer, onOffline](
                              Ref<UIPopupAlertBox> box, UIPopupAlertBox::Result answer) {
        const bool isYes = answer == UIPopupAlertBox::Result::Yes;
        // The connection is checked at the answer, not when the question was opened.
        if (isYes && RestAPI::Instance().IsConnected) {
            BeginWaiting(waitMessage);
            return onServer();
        }
        // Closed before `onOffline`, which may open a notice in the same box.
        box->Close();
        if (isYes) onOffline();
    };
    UIPopupAlertBox::Popup()->OpenYesNo(std::move(question), TextHelper::Get(yesKey), TextHelper::Get("아니오"),
                                        onAnswer);
}

}  // namespace game
