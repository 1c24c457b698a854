#include "game/app/ui_popup_social_login.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "game/app/social_accounts.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/server/auth_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UIPopupSocialLogin, UIPopup, CBButtonSocialLogin)

void UIPopupSocialLogin::OnEnterStart() {
    UIPopup::OnEnterStart();
    for (const auto& [kind, button] : socialButtons) button->GetObject()->SetActive(IsSocialKindOffered(kind));
}

void UIPopupSocialLogin::CBButtonSocialLogin(Ref<Button> button) {
    const auto entry = std::ranges::find(socialButtons, button, &SocialButton::button);
    if (entry == socialButtons.end()) return;
    const RTUserKind kind = entry->kind;
    AskAndWait(SocialText("소셜계정로그인확인", kind), "로그인", SocialText("소셜계정연결중", kind),
               Owned(this, [this, kind] { StartRoutine(SocialLoginRoutine(kind)); }));
}

Routine UIPopupSocialLogin::SocialLoginRoutine(RTUserKind kind) {
    const Completion<AuthManager::SignInResultData> answered;
    AuthManager::Instance().SocialAuth(kind, answered.Callback());
    const AuthManager::SignInResultData signIn = co_await answered;
    if (!signIn.success) co_return Notify(SocialText("소셜계정연결실패", kind));

    const Completion<std::pair<RTErrorCode, std::optional<RTUserLoginResultData>>> loggedIn;
    RestAPI::Instance().UserLogin({{kind, signIn.user.userId}}, loggedIn.Callback());
    const RTErrorCode code = (co_await loggedIn).first;
    if (code == RTErrorCode::NotFoundUser) co_return Notify(TextHelper::Get("소셜로그인유저없음"));
    if (code != RTErrorCode::None) co_return Notify(SocialText("소셜계정연결실패", kind));

    // The alert, this popup, the settings it was opened from, and in a run the pause menu under them.
    CloseEveryPopup();
    // Neither this popup nor the dungeon manager can own the reload: the routines of both are about to be stopped.
    AuthManager::Instance().StartRoutine(DungeonManager::Instance().ReloadRoutine(kind, signIn.user.userId));
}

}  // namespace game
