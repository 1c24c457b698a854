/*
 * Fills the settings popup from the stored records each time it is entered, and turns taps into an
 * immediate effect plus a change in those records. The switches report through events that are
 * subscribed once, at creation. The account rows are drawn from the server's account list; a row
 * without an account asks for the link panel, and the panel's callback draws the rows again. While
 * the server is out of reach, a note takes their place.
 */
#include "game/app/ui_popup_setting.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/app/quality_manager.h"
#include "game/app/social_accounts.h"
#include "game/app/ui_popup_select_language.h"
#include "game/app/ui_social_link.h"
#include "game/app/ui_social_login_button.h"
#include "game/app/ui_toggle_switch.h"
#include "game/core/frame_count.h"
#include "game/core/music_audio_source.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/cinematic/credit_cut.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_image_group.h"

namespace game {
namespace {

constexpr float kMusicFadeTime = 0.15f;

// Copies the first account of this kind, or gives nothing when the player has none.
// `ServerUserData` must hold a player, which `ReflashSocialButtonState` checks before it calls
// this.
std::optional<ServerDataAccount> LinkedAccountOf(RTUserKind kind) {
    const auto& accounts = RestAPI::Instance().ServerUserData.value().accounts;
    const auto found = std::ranges::find(accounts, kind, &ServerDataAccount::kind);
    return found == accounts.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

REGISTER_TYPE(UIPopupSetting, UIPopup, CBButtonChangeQuality, CBToggleFps, CBButtonChangeLanguage, CBButtonCredits)

void UIPopupSetting::OnCreate() {
    UIPopup::OnCreate();
    // Subscribing on entry instead would add the handlers again with each opening, and one tap
    // would then run them several times.
    musicSwitch->onChanged.Subscribe(this, &UIPopupSetting::OnChangedMusic);
    soundSwitch->onChanged.Subscribe(this, &UIPopupSetting::OnChangedSound);
    fpsSwitch->onChanged.Subscribe(this, &UIPopupSetting::CBToggleFps);
    repeatAlramSwitch->onChanged.Subscribe(this, &UIPopupSetting::OnChangedRepeatAlram);
}

void UIPopupSetting::OnEnterStart() {
    UIPopup::OnEnterStart();
    // Collecting also subscribes to each row, so it must not be repeated for rows already held. It
    // has to come before `ReflashSocialButtonState`, which goes through the collected rows.
    if (socialButtons.empty()) CollectSocialButtons();
    ReflashQuality();
    ReflashLanguage();

    const UserDataManager& user = UserDataManager::Instance();
    // `Setting` on a switch raises no `onChanged`, so filling in the stored values does not run
    // the handlers below.
    musicSwitch->Setting(user.Device->music);
    soundSwitch->Setting(user.Device->sound);
    repeatAlramSwitch->Setting(user.Player->isRepeatSituationAlram);
    // Every start hides the counter, whatever the player record says.
    fpsSwitch->Setting(DungeonManager::Instance().fpsCount->text->GetObject()->IsActiveSelf());

    ReflashHelpList();
    ReflashSocialButtonState();
    linkFrame->GetObject()->SetActive(false);
}

void UIPopupSetting::OnChangedMusic(bool isOn) {
    GameDataManager::Instance().MusicAudio->SetMasterVolume(isOn ? 1 : 0, kMusicFadeTime);
    UserDataManager::Instance().Device->music = isOn;
}

void UIPopupSetting::OnChangedSound(bool isOn) {
    AudioListener::SetVolume(isOn ? 1 : 0);
    UserDataManager::Instance().Device->sound = isOn;
}

void UIPopupSetting::OnChangedRepeatAlram(bool isOn) {
    UserDataManager::Instance().Player->isRepeatSituationAlram = isOn;
}

void UIPopupSetting::CBToggleFps(bool isOn) {
    UserDataManager::Instance().Player->isPrintFPS = isOn;
    DungeonManager::Instance().fpsCount->SetActive(isOn);
    // Saves at once, whereas the other three switch handlers leave their change in memory.
    UserDataManager::Instance().Save(/*showNoticePopup=*/false, /*forceToServer=*/false);
}

void UIPopupSetting::CBButtonChangeQuality() {
    QualityManager& quality = QualityManager::Instance();
    // Low goes to High, and anything else goes to Low. A tap on Middle therefore gives Low, and no
    // tap leads back to Middle.
    quality.SetQualitySetting(quality.NowQuality() == Quality::Low ? Quality::High : Quality::Low);
    ReflashQuality();
}

void UIPopupSetting::ReflashQuality() {
    const Quality quality = QualityManager::Instance().NowQuality();
    // Middle has no text of its own here, so the label keeps what it showed before.
    if (quality == Quality::Middle) return;
    qualityButtonText->SetText(TextHelper::Get(quality == Quality::High ? "좋음" : "낮음"));
}

void UIPopupSetting::CBButtonChangeLanguage() {
    // The callback runs when the list has closed, possibly with the question about a new language
    // still unanswered. It reads the stored code, which is still the old one at that point.
    UIPopupSelectLanguage::Popup()->Open(Owned(this, &UIPopupSetting::ReflashLanguage));
}

void UIPopupSetting::ReflashLanguage() {
    languageText->SetText(GameDataManager::Instance().GetLanguageString());
    int code = UserDataManager::Instance().Device->language;
    // The system setting is not a language itself, so the flag is looked up by the device's own
    // language. If the group has no image for the resulting code, the image of the system setting
    // is used.
    if (code == UserDataDevice::kSystemLanguage) code = static_cast<int>(App().Service<Device>().systemLanguage);
    languageImageGroup->SetImage(languageImageGroup->HasImage(code) ? code : UserDataDevice::kSystemLanguage);
}

void UIPopupSetting::ReflashHelpList() {
    const Ref<Transform> list = rootHelpFrame->GetTransform();
    // The list starts with one child, so more than one means the pages are already there. With
    // four pages the count goes from 1 to 5, and the next entry only sets the existing items again
    // instead of adding four more.
    if (list->ChildCount() > 1) {
        // Signing in as another player may have changed the language.
        for (const auto& item : rootHelpFrame->GetComponentsInChildren<UIHelpItem>()) item->Setting(item->helpPopupId);
        return;
    }
    for (const auto& page : GameDataManager::GetData().gameDataHelpPopup)
        Spawn(helpItemTemplate, list)->Setting(page.id);
}

void UIPopupSetting::CBButtonCredits() {
    creditCut->Play();
}

void UIPopupSetting::CollectSocialButtons() {
    // Inactive rows are collected too, since a row hidden now can be shown by a later refresh and
    // needs its subscription by then.
    socialButtons = rootSocialButtons->GetComponentsInChildren<UISocialLoginButton>(/*includeInactive=*/true);
    for (const auto& row : socialButtons) row->onAuthStart.Subscribe(this, &UIPopupSetting::OnAuthStart);
}

void UIPopupSetting::ReflashSocialButtonState() {
    const bool isOnline = RestAPI::Instance().IsConnected && RestAPI::Instance().ServerUserData;
    rootSocialButtons->SetActive(isOnline);
    signInButton->GetObject()->SetActive(isOnline);
    offlineNote->SetActive(!isOnline);
    // Without a player from the server there are no accounts to look up, so the rows keep their
    // last state while hidden.
    if (!isOnline) return;

    for (const auto& row : socialButtons) {
        row->GetObject()->SetActive(IsSocialKindOffered(row->socialKind));
        row->Setting(LinkedAccountOf(row->socialKind), Owned(this, &UIPopupSetting::OnChangedSocialLogin));
    }
}

void UIPopupSetting::OnChangedSocialLogin() {
    // Only one kind at a time is stored as the sign-in account, so when one row takes over,
    // another has to drop its mark. The linked accounts stay as they are, and redrawing is enough.
    for (const auto& row : socialButtons) row->UpdateLogined();
}

void UIPopupSetting::OnAuthStart(Ref<UISocialLoginButton> loginButton) {
    // The mode is ignored: the panel also calls this on a cancel, and refreshing the rows then
    // does no more than redraw them.
    linkFrame->Open(loginButton, Owned(this, [this](RTSocialMode) { ReflashSocialButtonState(); }));
}

}  // namespace game
