/*
 * Links an outside account in steps that each wait for a service, the server or the player. After
 * signing in to the service, it asks the server who owns the account: an unowned one is linked at
 * once, while for an owned one the player picks which of two players to keep. Keeping the server's
 * player ends the game; keeping the local one returns to the settings. `socialAccount_` is shared
 * by the steps, filled by the sign-in and emptied on failure, and `CBLinkConfirm` takes its
 * presence as success.
 */
#include "game/app/ui_social_link.h"

#include "engine/audio/audio.h"
#include "engine/particles/particle_system.h"
#include "engine/storage/save_file.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "game/app/social_accounts.h"
#include "game/app/ui_social_login_button.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr float kOpenTime = 0.3f;
/// Large enough for its shade to keep taps off the settings from the first moment.
constexpr float kOpeningScale = 0.25f;
constexpr Vec3 kFailurePunch{0.1f, 0.1f, 0.1f};
constexpr float kFailurePunchTime = 0.15f;

// True when the bytes decode and contain the player's entry. It only chooses the message after a
// refused hand-over: a readable save points to this device, anything else to the server.
bool IsSave(const std::string& bytes) {
    const auto entries = SaveFile().Decode(bytes);
    return entries && entries->contains(UserDataPlayer::Name);
}

/// This device has become the server's player, whose save the next start loads. When that save cannot take the local
/// one's place, the device goes back to the account it had, and the game ends as the player it was: this session's
/// sign-in already belongs to the server's player, whom playing on would overwrite.
void AdoptServerPlayer(const ServerDataPlayer& player, const UserDataDevice& deviceBefore) {
    UserDataManager& user = UserDataManager::Instance();
    if (!user.HandOverSaveFile(player.userdata.bytes)) {
        *user.Device = deviceBefore;
        // Refused as well, the disk still holds the record as it was before.
        std::ignore = user.SaveDeviceData();
        return NotifyAndQuit(IsSave(player.userdata.bytes) ? UserDataManager::RefusedSaveText()
                                                           : TextHelper::Get("서버접속불가메시지"));
    }
    // Comes after the hand-over, so a save that could not be put in place never gets this far.
    if (!AuthManager::Instance().Save()) return NotifyAndQuit(UserDataManager::RefusedSaveText());
    NotifyAndQuit(TextHelper::Get("데이터적용-다시실행안내"));
}

}  // namespace

REGISTER_TYPE(UIPlayerConfirmBox, Component)
REGISTER_TYPE(UISocialLink, Component, CBButtonLinkStart, CBSelectAndLogin, CBLinkConfirm, CBSelectCancel, CBClose)

void UIPlayerConfirmBox::Setting(const ServerDataPlayer& serverData) {
    // Both cards share this class, and `dataMode` alone tells them apart. Any mode other than
    // `UseMyData` gets the title for the server's player.
    const char* titleKey = dataMode == RTSocialMode::UseMyData ? "데이터선택-현재" : "데이터선택-서버";
    userTitleText->SetText(PlayerTitleText(titleKey, serverData));
    userInfoText->SetText(PlayerInfoText(serverData));
    lastLoginText->SetText(PlayerLastLoginText(serverData));
}

void UISocialLink::Open(Ref<UISocialLoginButton> loginButton, std::function<void(RTSocialMode)> onSuccess) {
    UIHistory::Get().DisableBack();
    onSuccess_ = std::move(onSuccess);
    socialKind_ = loginButton->socialKind;
    // An account left from an earlier opening would make `CBLinkConfirm` report a success that
    // this attempt never had.
    socialAccount_.reset();

    GetObject()->SetActive(true);
    GetTransform()->SetLocalScale({kOpeningScale, kOpeningScale, kOpeningScale});
    // Unscaled, so the panel still grows from 0.25 to 1 when game time is stopped, as the settings
    // can also be opened from the pause menu.
    tween::Scale(GetTransform(), 1, kOpenTime).SetEase(Ease::OutBack).SetUnscaled();
    selectFrame->SetActive(false);
    loginFrame->SetActive(true);
    ShowStep("소셜계정연결확인", {connectButton, closeButton});
}

// Shows exactly the buttons it is given, by hiding all four first. It also turns both effects off,
// so a caller must start its effect after this call. `socialKind_` must be set already, because
// the message is built from it.
void UISocialLink::ShowStep(std::string_view messageKey, std::initializer_list<Ref<Object>> buttons) {
    loginMessageText->SetText(SocialText(messageKey, socialKind_));
    for (const auto& button : {connectButton, closeButton, completeButton, failureButton}) button->SetActive(false);
    for (const auto& button : buttons) button->SetActive(true);
    for (const auto& effect : {fxConnecting, fxComplete}) effect->GetObject()->SetActive(false);
}

void UISocialLink::Auth() {
    // No button is left while the answer is awaited, so a second tap cannot start another sign-in.
    ShowStep("소셜계정연결중", {});
    fxConnecting->GetObject()->SetActive(true);
    StartRoutine(AuthRoutine());
}

Routine UISocialLink::AuthRoutine() {
    const Completion<AuthManager::SignInResultData> answered;
    AuthManager::Instance().SocialAuth(socialKind_, answered.Callback());
    const AuthManager::SignInResultData signIn = co_await answered;
    if (!signIn.success) co_return ShowFailure();

    socialAccount_ = {socialKind_, signIn.user.userId, signIn.user.displayName};
    const Completion<std::pair<RTErrorCode, std::optional<RTUserCheckResultData>>> checked;
    RestAPI::Instance().UserCheckAccount({*socialAccount_}, checked.Callback());
    const auto [code, owner] = co_await checked;
    // An owner means the account already has a player, so the choice is left to the user.
    // `NotFoundUser` is the good case for a plain link, not an error; any other code without an
    // owner ends in failure.
    if (owner) {
        ShowChoice(owner->playerData);
    } else if (code == RTErrorCode::NotFoundUser) {
        co_await LinkNewAccountRoutine();
    } else {
        ShowFailure();
    }
}

Routine UISocialLink::LinkNewAccountRoutine() {
    if (!co_await LinkRoutine(RTSocialMode::Setting)) {
        // A refusal by the server stays on the panel with the failure button. One by this device
        // has its own text and leaves the panel, with the account emptied first so that confirming
        // reports no success.
        if (!isLinkRefusedByDevice_) co_return ShowFailure();
        socialAccount_.reset();
        co_return NotifyTextAndLeave(UserDataManager::RefusedSaveText());
    }

    selectedSocialMode_ = RTSocialMode::UseMyData;
    // The settings rows are drawn from this list, so the new account is added here to show up
    // without asking the server again.
    RestAPI::Instance().ServerUserData.value().accounts.push_back(*socialAccount_);
    ShowStep("소셜계정연결완료", {completeButton});
    fxComplete->GetObject()->SetActive(true);
    Audio::PlayNamed("confirm");
}

Task<std::optional<ServerDataPlayer>> UISocialLink::LinkRoutine(RTSocialMode mode) {
    const Completion<std::pair<RTErrorCode, std::optional<RTSetSocialAccountResultData>>> linked;
    AuthManager::Instance().LinkSocialAccount(mode, socialAccount_.value(), linked.Callback());
    const auto [code, result] = co_await linked;
    // Written on each call, so callers must read it before they link again.
    isLinkRefusedByDevice_ = code == RTErrorCode::DeviceRefused;
    // A result that arrives with an error code still counts as a refusal.
    co_return result&& code == RTErrorCode::None ? std::optional(result->playerData) : std::nullopt;
}

void UISocialLink::ShowFailure() {
    socialAccount_.reset();
    ShowStep("소셜계정연결실패", {failureButton});
    tween::PunchScale(loginMessageText->GetTransform(), kFailurePunch, kFailurePunchTime).SetUnscaled();
    Audio::PlayNamed("ErrorMessage");
}

void UISocialLink::ShowChoice(const ServerDataPlayer& serverData) {
    loginFrame->SetActive(false);
    selectFrame->SetActive(true);
    // This card shows the player of the current session, the other one the player that the account
    // belongs to.
    nowPlayerConfirmFrame->Setting(RestAPI::Instance().ServerUserData.value());
    serverPlayerConfirmFrame->Setting(serverData);
}

void UISocialLink::CBSelectAndLogin(Ref<UIPlayerConfirmBox> card) {
    const RTSocialMode mode = card->dataMode;
    const auto link = Owned(this, [this, mode] { StartRoutine(LinkChosenDataRoutine(mode)); });
    // Answering the question frees the back button.
    const auto keepChoosing = [] { UIHistory::Get().DisableBack(); };
    AskAndWait(TextHelper::Get(mode == RTSocialMode::UseServer ? "서버데이터사용확인" : "지금데이터사용확인"), "연결",
               SocialText("소셜계정연결중", socialKind_), link, keepChoosing);
}

Routine UISocialLink::LinkChosenDataRoutine(RTSocialMode mode) {
    // Copied before the link is requested, since the record may have changed by the time
    // `AdoptServerPlayer` has to restore it.
    const UserDataDevice deviceBefore = *UserDataManager::Instance().Device;
    const std::optional<ServerDataPlayer> player = co_await LinkRoutine(mode);
    if (!player) {
        // Emptied before any of the three exits below, so the confirm button closes the panel
        // without calling `onSuccess_`.
        socialAccount_.reset();
        // This session's sign-in may already be the server's player's, whom playing on would overwrite.
        if (isLinkRefusedByDevice_ && mode == RTSocialMode::UseServer)
            co_return NotifyAndQuit(UserDataManager::RefusedSaveText());
        if (isLinkRefusedByDevice_) co_return NotifyTextAndLeave(UserDataManager::RefusedSaveText());
        co_return NotifyAndLeave("소셜계정연결실패");
    }
    selectedSocialMode_ = mode;
    // This path ends the game, so the accounts in memory are updated only for the player who goes
    // on playing. That list comes whole from the server's answer, instead of being extended by one
    // as for a new account.
    if (mode == RTSocialMode::UseServer) co_return AdoptServerPlayer(*player, deviceBefore);

    RestAPI::Instance().ServerUserData.value().accounts = player->accounts;
    NotifyAndLeave("소셜계정연결완료");
}

void UISocialLink::NotifyAndLeave(std::string_view messageKey) {
    NotifyTextAndLeave(SocialText(messageKey, socialKind_));
}

void UISocialLink::NotifyTextAndLeave(std::string message) {
    // `CBLinkConfirm` ends in `CBClose`, which enables the back button again, so `BackStep` must
    // come second.
    Notify(std::move(message), "확인", Owned(this, [this] {
               CBLinkConfirm();
               BackStep();
           }));
}

void UISocialLink::CBLinkConfirm() {
    // After a failure the account is empty and nothing is reported, but the panel still closes.
    if (socialAccount_ && onSuccess_) onSuccess_(selectedSocialMode_);
    CBClose();
}

void UISocialLink::CBSelectCancel() {
    // Despite its name the callback hears of a cancel too, so a receiver has to look at the mode
    // if the difference matters to it.
    if (onSuccess_) onSuccess_(RTSocialMode::Cancel);
    CBClose();
}

void UISocialLink::CBClose() {
    // Each way out of the panel has to pass here, or the back button stays disabled after the
    // panel is gone.
    UIHistory::Get().EnableBackByForce();
    selectFrame->SetActive(false);
    GetObject()->SetActive(false);
}

}  // namespace game
