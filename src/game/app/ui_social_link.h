#pragma once

#include <functional>
#include <optional>

#include "engine/ui/fwd.h"
#include "game/server/auth_manager.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class UISocialLoginButton;

/// A card that shows one of the server's players, for the player to choose.
class UIPlayerConfirmBox : public Component {
public:
    void Setting(const ServerDataPlayer& serverData);

    /// `UseServer` or `UseMyData`.
    RTSocialMode dataMode = RTSocialMode::UseServer;
    Ref<Label> userTitleText;
    Ref<Label> userInfoText;
    Ref<Label> lastLoginText;
    FIELDS(dataMode, userTitleText, userInfoText, lastLoginText)
};

/// The panel over the settings that links an outside account. When the account has a player already, it asks which of
/// the two to keep. The back button is disabled from `Open` to `CBClose`.
class UISocialLink : public Component {
public:
    void Open(Ref<UISocialLoginButton> loginButton, std::function<void(RTSocialMode)> onSuccess);

    void CBButtonLinkStart() { Auth(); }
    void CBSelectAndLogin(Ref<UIPlayerConfirmBox> card);
    void CBLinkConfirm();
    void CBSelectCancel();
    void CBClose();

    Ref<Object> loginFrame;
    Ref<Label> loginMessageText;
    Ref<Object> connectButton;
    Ref<Object> closeButton;
    Ref<Object> completeButton;
    Ref<Object> failureButton;
    Ref<ParticleSystem> fxConnecting;
    Ref<ParticleSystem> fxComplete;
    Ref<Object> selectFrame;
    Ref<UIPlayerConfirmBox> nowPlayerConfirmFrame;
    Ref<UIPlayerConfirmBox> serverPlayerConfirmFrame;
    FIELDS(loginFrame, loginMessageText, connectButton, closeButton, completeButton, failureButton, fxConnecting,
           fxComplete, selectFrame, nowPlayerConfirmFrame, serverPlayerConfirmFrame)

private:
    void Auth();
    Routine AuthRoutine();
    Routine LinkNewAccountRoutine();
    void ShowStep(std::string_view messageKey, std::initializer_list<Ref<Object>> buttons);
    void ShowFailure();
    void ShowChoice(const ServerDataPlayer& serverData);

    Routine LinkChosenDataRoutine(RTSocialMode mode);
    /// The player that the account now belongs to; nothing when the server or this device refused the link (the
    /// latter in `isLinkRefusedByDevice_`).
    Task<std::optional<ServerDataPlayer>> LinkRoutine(RTSocialMode mode);
    void NotifyAndLeave(std::string_view messageKey);
    void NotifyTextAndLeave(std::string message);

    RTUserKind socialKind_ = RTUserKind::None;
    std::optional<ServerDataAccount> socialAccount_;
    bool isLinkRefusedByDevice_ = false;
    RTSocialMode selectedSocialMode_ = RTSocialMode::Setting;
    std::function<void(RTSocialMode)> onSuccess_;
};

}  // namespace game
