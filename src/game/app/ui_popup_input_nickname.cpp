/*
 * Takes a nickname from the input field to the server and, once accepted, into the local records.
 * CBButtonApply checks the text and asks for confirmation, Register sends it, and OnRegistered
 * sorts the answer. Refusals go through Refuse, which leads back to the input field for another
 * try. A server error or a missing token instead closes the popup after its notice.
 */
#include "game/app/ui_popup_input_nickname.h"

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/waiting_message.h"
#include "game/server/nickname.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UIPopupInputNickname, UIPopup, CBButtonApply)

void UIPopupInputNickname::Open(std::function<void()> onComplete) {
    inputField->SetText("");
    // Stored before the popup opens, so it is in place however soon the popup ends.
    onEnd = std::move(onComplete);
    Open();
}

void UIPopupInputNickname::OnEnterStart() {
    UIPopup::OnEnterStart();
    // The back button must not dismiss the question; OnClosedAlertPopup locks it again after each
    // alert.
    UIHistory::Get().DisableBack();
}

void UIPopupInputNickname::OnEnterEnd() {
    UIPopup::OnEnterEnd();
    inputField->Focus();
}

void UIPopupInputNickname::CBButtonApply() {
    if (!RestAPI::Instance().IsConnected) return Refuse("유저이름입력서버오류");

    // A copy, so the name that is registered is the one the player confirmed, whatever the field
    // holds by then.
    const std::string nickname = inputField->Text();
    // Checked here first, so a malformed name costs no request. Whether the name is already taken
    // only the server can tell, in OnRegistered.
    switch (CheckNickname(nickname)) {
        case NicknameFault::WrongLength: return Refuse("유저이름입력요청");
        case NicknameFault::ForbiddenCharacter: return Refuse("유저이름정규식오류");
        case NicknameFault::None: break;
    }
    AskAndWait(TextHelper::Get("유저이름입력확인", nickname), "등록", TextHelper::Get("처리중"),
               Owned(this, [this, nickname] { Register(nickname); }),
               Owned(this, &UIPopupInputNickname::OnClosedAlertPopup));
}

void UIPopupInputNickname::Register(const std::string& nickname) {
    RestAPI::Instance().SetNickname({nickname},
                                    Owned(this, [this, nickname](RTErrorCode code) { OnRegistered(nickname, code); }));
}

void UIPopupInputNickname::OnRegistered(const std::string& nickname, RTErrorCode code) {
    if (code == RTErrorCode::NicknameEmpty) return Refuse("유저이름입력요청");
    if (code == RTErrorCode::NicknameReduplication) return Refuse("유저이름입력중복");
    if (code == RTErrorCode::ServerError || code == RTErrorCode::NotToken) {
        // No name would do. The player is let through, and asked again at the next visit to the title room.
        return Notify(TextHelper::Get("유저이름입력서버오류"), "확인", Owned(this, [this] { Close(); }));
    }
    // Must follow the tests above, which give their codes a message or an outcome of their own.
    // What is left gets the general message, and the popup stays open.
    if (code != RTErrorCode::None) return Refuse("유저이름입력서버오류");

    // Both records get the name, so they agree without being loaded again. value() throws if there
    // is no server record.
    RestAPI::Instance().ServerUserData.value().nickname = nickname;
    UserDataManager::Instance().Player->nickname = nickname;
    EndWaiting();
    Close();
}

void UIPopupInputNickname::Refuse(std::string_view messageKey) {
    Notify(TextHelper::Get(messageKey), "확인", Owned(this, &UIPopupInputNickname::OnClosedAlertPopup));
}

void UIPopupInputNickname::OnClosedAlertPopup() {
    // Answering the alert has freed the back button.
    UIHistory::Get().DisableBack();
    inputField->Focus();
}

}  // namespace game
