/*
 * Draws one service's row and decides what a tap does from its linked account and the kind stored
 * in the device record. Without an account the tap is passed on through `onAuthStart`; the account
 * already in use only gets a notice. Any other linked account must first be signed in to again,
 * and becomes the one in use once the device record is saved.
 */
#include "game/app/ui_social_login_button.h"

#include "engine/ui/label.h"
#include "game/app/social_accounts.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/server/auth_manager.h"
#include "game/ui/ui_popup_alert_box.h"
#include "game/ui/ui_text_box.h"

namespace game {

REGISTER_TYPE(UISocialLoginButton, Component, CBSocialLogin)

void UISocialLoginButton::Setting(std::optional<ServerDataAccount> account, std::function<void()> onChangedLogin) {
    linkedAccount = std::move(account);
    onChangedLogin_ = std::move(onChangedLogin);
    UpdateLogined();
}

bool UISocialLoginButton::IsSignInAccount() const {
    // Compares the kind only, not the user id.
    return linkedAccount && linkedAccount->kind == UserDataManager::Instance().Device->kind;
}

void UISocialLoginButton::UpdateLogined() {
    connectedMark->SetActive(linkedAccount.has_value());
    loginMark->SetActive(IsSignInAccount());
    connectText->SetText(linkedAccount ? "CONNECTED" : "CONNECT");
    connectText->color = linkedAccount ? connectedTextColor : normalTextColor;

    // A missing display name and an empty one are treated alike: both fall back to the name of the
    // service.
    const std::string accountName = linkedAccount ? linkedAccount->displayName.value_or("") : "";
    socialNameTextBox->SetText(accountName.empty() ? SocialName(socialKind) : accountName);
}

void UISocialLoginButton::CBSocialLogin() {
    if (!linkedAccount) return onAuthStart.Raise(this);
    if (IsSignInAccount()) return Notify(SocialText("소셜계정연결상태", socialKind));
    AskAndWait(SocialText("소셜계정메인확인", socialKind), "사용", SocialText("소셜계정연결중", socialKind),
               Owned(this, [this] { StartRoutine(UseMainAccountRoutine()); }));
}

Routine UISocialLoginButton::UseMainAccountRoutine() {
    const Completion<AuthManager::SignInResultData> answered;
    AuthManager::Instance().SocialAuth(socialKind, answered.Callback());
    const AuthManager::SignInResultData signIn = co_await answered;

    // With anyone else logged in to the service, the next start would hand this device's save to another player.
    const bool isLinkedUser = signIn.success && signIn.user.userId == linkedAccount->id;
    if (!isLinkedUser) co_return Notify(SocialText("소셜계정연결실패", socialKind));

    // Only the device record on disk decides which account the next start signs in with.
    UserDataDevice& device = *UserDataManager::Instance().Device;
    // `Save` can change the record in memory before the disk refuses it. Without the copy, this
    // row would then be marked as the sign-in account although the next start would use the old
    // one.
    const UserDataDevice deviceBefore = device;
    if (!AuthManager::Instance().Save(socialKind, signIn.user.userId)) {
        device = deviceBefore;
        co_return Notify(UserDataManager::RefusedSaveText());
    }
    UpdateLogined();
    // Redraws the other rows, so that the one used until now loses its mark.
    if (onChangedLogin_) onChangedLogin_();
    Notify(SocialText("소셜계정연결완료", socialKind));
}

}  // namespace game
