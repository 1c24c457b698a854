/*
 * Shows the server's player record in a popup and passes the player's decision to the callback
 * given to Open. Continuing answers at once, while starting afresh must first be confirmed in a
 * second question. The callback is stored before the popup opens, so both buttons have it from the
 * start.
 */
#include "game/app/ui_popup_confirm_user_data.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/app/social_accounts.h"
#include "game/core/text_helper.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UIPopupConfirmUserData, UIPopup, CBButtonContinue, CBButtonReset)

Ref<UIPopupConfirmUserData> UIPopupConfirmUserData::Popup() {
    return Find("PopupConfirmUserData", "Title").As<UIPopupConfirmUserData>();
}

void UIPopupConfirmUserData::OnCreate() {
    UIPopup::OnCreate();
    usePushPopupState = false;
}

void UIPopupConfirmUserData::Open(const ServerDataPlayer& playerData, std::function<void(bool)> onClosed) {
    onClosed_ = std::move(onClosed);
    // The overload without arguments, inherited from UIPopup, which does the actual opening.
    Open();
    GetComponent<AudioSource>()->Play();

    userTitleText->SetText(PlayerTitleText("유저정보타이틀", playerData));
    userInfoText->SetText(PlayerInfoText(playerData));
    lastLoginText->SetText(PlayerLastLoginText(playerData));

    for (const auto& social : socials) {
        const bool isLinked = std::ranges::count(playerData.accounts, social.kind, &ServerDataAccount::kind) > 0;
        // Only linked services are changed; the other icons keep the colour they already have.
        if (isLinked) social.iconImage->color = Color::White();
    }
}

void UIPopupConfirmUserData::CBButtonContinue() {
    onClosed_(true);
}

void UIPopupConfirmUserData::CBButtonReset() {
    // Answering frees the back button, which must not dismiss this popup while the title waits for its answer.
    const auto lockBack = [] { UIHistory::Get().DisableBack(); };
    // Holds its own copy of the callback, because it runs only after the confirmation. A "no"
    // locks the back button again and leaves this popup waiting.
    const auto startAfresh = [lockBack, onClosed = onClosed_] {
        lockBack();
        onClosed(false);
    };
    AskYesNo(TextHelper::Get("삭제후시작확인"), "삭제후시작", "아니오", startAfresh, lockBack);
}

}  // namespace game
