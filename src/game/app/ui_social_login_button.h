#pragma once

#include <functional>
#include <optional>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/server/rt_records.h"

namespace game {

class UITextBox;

/// One outside service in the settings. A tap links its account, or makes a linked one the account to sign in with.
class UISocialLoginButton : public Component {
public:
    void Setting(std::optional<ServerDataAccount> account, std::function<void()> onChangedLogin);
    void UpdateLogined();
    void CBSocialLogin();

    RTUserKind socialKind = RTUserKind::None;
    Ref<UITextBox> socialNameTextBox;
    Ref<Label> connectText;
    Ref<Object> connectedMark;
    /// Shown when the game signs in with this account.
    Ref<Object> loginMark;
    Color normalTextColor;
    Color connectedTextColor;
    FIELDS(socialKind, socialNameTextBox, connectText, connectedMark, loginMark, normalTextColor, connectedTextColor)

    /// A tap on a row that has no account yet.
    Event<Ref<UISocialLoginButton>> onAuthStart;
    std::optional<ServerDataAccount> linkedAccount;

private:
    bool IsSignInAccount() const;
    Routine UseMainAccountRoutine();

    std::function<void()> onChangedLogin_;
};

}  // namespace game
