/*
 * Runs the title as a chain of coroutines. TitleRoutine readies the local records,
 * CheckDataAndServerRoutine plays the intro, asks the server, loads the tables and signs in, and
 * LoadSceneRoutine brings in the world and unloads the title. A false from the check stops the
 * chain, and errors thrown along it end in the catch of TitleRoutine. RestAPI's IsConnected is the
 * shared switch between online and offline play: signing in is tried only while it is set, and it
 * is cleared when no login comes of it.
 */
#include "game/app/title_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scenes.h"
#include "engine/storage/save_file.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/app/start_up.h"
#include "game/app/ui_popup_confirm_user_data.h"
#include "game/core/music_audio_source.h"
#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/server/ad_manager.h"
#include "game/server/auth_manager.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr float kMessageOutTime = 0.3f;
constexpr float kMessageInTime = 0.6f;
constexpr float kGrowTime = 0.4f;
constexpr float kRaisedMessageY = 100;
/// The scene's load fills the bar up to here, and the dungeon's own boot the rest.
constexpr float kSceneShare = 0.5f;
/// A world whose boot has made no progress for this long has failed.
constexpr double kWorldPatience = 30;

constexpr std::string_view kRegularMaintenance = "정기점검안내";

/// The server names its message by a key, which a game older than the server may not have.
std::string ServerMessage(const std::string& key, std::string_view fallbackKey) {
    // This key needs its own branch because its text takes two hours as arguments.
    if (key == kRegularMaintenance) {
        // It runs from 1 to 2 o'clock UTC.
        const auto localHour = [](int utcHour) {
            // Adding 24 keeps the sum from going negative west of UTC: at an offset of -5, 1
            // o'clock becomes (1 - 5 + 24) % 24 = 20. At +9 it becomes 34 % 24 = 10.
            return (utcHour + static_cast<int>(TimeHelper::UTCHours()) + 24) % 24;
        };
        return TextHelper::Get(key, localHour(1), localHour(2));
    }
    // TextHelper throws for a key it does not have. The fallback is looked up outside the try
    // block, so that key must exist in the game's own texts.
    try {
        return TextHelper::Get(key);
    } catch (const Error&) {
        return TextHelper::Get(fallbackKey);
    }
}

/// The player chose the server's save, so nothing saved here may win over it. When it cannot be had, the game goes on
/// offline and without an account, and the next start asks again.
Routine ContinueServerSaveRoutine() {
    auto& userData = UserDataManager::Instance();
    // Kept to tell success from failure: loading the server's save puts another record in Player.
    // If it is still the same one below, either the login or the load has failed.
    const auto localPlayer = userData.Player;
    const Completion<RTErrorCode> signedIn;
    AuthManager::Instance().MobileLogin(signedIn.Callback());
    if (co_await signedIn == RTErrorCode::None) co_await userData.LoadServerDataToLocalDataRoutine();
    if (userData.Player != localPlayer) co_return;

    // Offline from here on, so that this session's saves do not reach the server and replace the
    // save the player chose.
    RestAPI::Instance().IsConnected = false;
    // Refused, the next start signs in as before and does not ask again.
    const bool isAskedAgain = AuthManager::Instance().Save(RTUserKind::None, {});
    const Completion read;
    Notify(isAskedAgain ? TextHelper::Get("서버저장로드실패") : UserDataManager::RefusedSaveText(), "확인",
           read.Callback());
    co_await read;
    // Answering a notice frees the back button, which the title keeps locked until the world is
    // ready.
    UIHistory::Get().DisableBack();
}

/// Whether the server turns the game away. If so, a notice now says why.
bool ShowServerNotice(const RTCheckServerResultData& server) {
    if (server.state == RTServerState::Maintainance) {
        NotifyAndQuit(ServerMessage(server.message, "서버점검중"), "종료", server.url);
    } else if (server.state == RTServerState::ClientUpdate) {
        NotifyAndQuit(ServerMessage(server.message, "새버전필요"), "네비메뉴-이동", server.url);
    } else {
        return false;
    }
    return true;
}

}  // namespace

REGISTER_TYPE(TitleManager, Component)

void TitleManager::OnStart() {
    UIHistory::Get().DisableBack();
    HideEverything();
    StartRoutine(TitleRoutine());
}

void TitleManager::HideEverything() {
    fadeImage->SetAlpha(0);
    growImage->SetAlpha(0);
    // The empty text also tells SetMessage that there is no earlier line to fade out.
    msgText->SetText({});
    msgText->SetAlpha(0);
    progressBar->GetObject()->SetActive(false);
    progressNumber->valueTextMesh->SetAlpha(0);
    progressNumber->GetObject()->SetActive(false);
}

void TitleManager::SetMessage(std::string msg, bool isFade) {
    // Without this, a fade-out still under way could finish after a newer message and put its own
    // older text back.
    tween::Kill(msgText);
    // Captures copies, because it may run from the tween long after this call has returned.
    const auto show = [label = msgText, msg, isFade] {
        label->SetText(msg);
        isFade ? void(tween::Fade(label, 1, kMessageInTime)) : label->SetAlpha(1);
    };
    // The text is swapped while it is invisible, so a faded change takes 0.3 s out and 0.6 s in.
    if (isFade && !msgText->Text().empty()) {
        tween::Fade(msgText, 0, kMessageOutTime).OnComplete(show);
    } else {
        show();
    }
}

Routine TitleManager::TitleRoutine() {
    try {
        // The records and the music source come first because ApplyVolumes uses both.
        UserDataManager::Instance().Initialize();
        GameDataManager::Instance().CreateMusicAudio();
        ApplyVolumes();
        UserDataManager::Instance().Player->isPrintFPS = true;

        if (co_await CheckDataAndServerRoutine()) co_await LoadSceneRoutine();
    } catch (const std::exception&) {
        ReportCurrentException(this);
        NotifyStartFailureAndQuit();
    }
}

Routine TitleManager::IntroRoutine() {
    // Every later step, the notices included, takes its wording from these texts, so the start
    // cannot go on without them.
    if (const LoadResult texts = GameDataManager::Instance().LoadLocalLanguageData(); !texts) throw Error(texts.error);
    GameDataManager::Instance().MusicAudio->SetMusic("title", 0);
    SetMessage(TextHelper::Get("게임이름"), /*isFade=*/true);

    const auto crest = growImage->GetTransform();
    // The size set in the scene is the target of the growth, so it must be read before the scale
    // is set to 0.
    const Vec3 fullSize = crest->LocalScale();
    crest->SetLocalScale(0);
    tween::Scale(crest, fullSize, kGrowTime);
    tween::Fade(growImage, 1, kGrowTime);
    co_await WaitSeconds(kGrowTime);
}

Task<bool> TitleManager::CheckDataAndServerRoutine() {
    auto& userData = UserDataManager::Instance();
    auto& rest = RestAPI::Instance();
    co_await IntroRoutine();
    // Both checks show a notice from the texts that IntroRoutine has just loaded. The first
    // refusal skips the second check, so at most one notice appears.
    if (RefuseNewerSave() || !HoldDataFolder()) co_return false;

    AuthManager::Instance().Init();
    rest.Init(GameDataManager::Instance().systemAssetData.Get());
    // Stays empty when the server gives no result. The start then skips the server's notice and
    // goes on with whatever tables can be loaded.
    std::optional<RTCheckServerResultData> server;
    co_await rest.CheckServerRoutine([&server](RTErrorCode, const auto& result) { server = result; });

    const bool hasTables = co_await LoadTablesRoutine(server ? server->dataVersion : "");
    // Looked at before the result of the tables, so a server under maintenance is named as the
    // reason rather than a failed load.
    if (server && ShowServerNotice(*server)) co_return false;
    if (!hasTables) {
        // Tables that came from the server and could not be kept are no fault of the connection.
        NotifyAndQuit(SaveFile().Refusal() != 0 ? UserDataManager::RefusedSaveText()
                                                : TextHelper::Get("게임데이터로드실패"));
        co_return false;
    }

    co_await MendPartyRoutine();
    userData.AchievementUpdate();
    ADManager::Instance().Init();
    ApplyQuality();

    // Copied now because the device record may be replaced while signing in or updating. The texts
    // are loaded again below only if the language has changed.
    const int language = userData.Device->language;
    if (rest.IsConnected) co_await SignInRoutine();
    // A sign-in whose answers were lost leaves no token, and nothing could be sent: the game plays offline, and the
    // history collects what the server would have done.
    if (!rest.IsUserLogined()) rest.IsConnected = false;
    co_await userData.DataUpdateRoutine();

    // The records may by now be fresh ones, or the server's.
    userData.AchievementUpdate();
    ApplyVolumes();
    if (userData.Device->language != language) {
        co_await GameDataManager::Instance().LanguageDataRoutine();
        userData.ReflashTextLocalize();
    }
    co_return true;
}

Task<bool> TitleManager::LoadTablesRoutine(std::string dataVersion) {
    const std::string startMessage = TextHelper::Get("초기화메시지");
    SetMessage(startMessage, /*isFade=*/true);
    // A negative progress leaves the last line standing. Otherwise 0.42 shows as "42%", at once,
    // since a fade for each report would never settle.
    const auto onDownloading = Owned(this, [this, startMessage](float progress) {
        if (progress >= 0) SetMessage(FormatText("{0} {1:0}%", startMessage, progress * 100), /*isFade=*/false);
    });
    const LoadResult loaded = co_await GameDataManager::Instance().InitRoutine(dataVersion, {}, onDownloading);
    // Only logged here; the caller chooses the notice, because it also knows the server's state.
    if (!loaded) LogError("The tables could not be loaded: " + loaded.error);
    co_return static_cast<bool>(loaded);
}

Routine TitleManager::SignInRoutine() {
    auto& auth = AuthManager::Instance();
    SetMessage(TextHelper::Get("서버접속메시지"), /*isFade=*/true);

    const Completion<std::optional<ServerDataPlayer>> knownPlayer;
    // Set before AutoLogin starts, so its answer cannot be missed. Both handlers complete the same
    // wait, the failed one with an empty value, so waiting for knownPlayer ends either way.
    auth.onSameRegisterdUserData = [knownPlayer](const auto& result) { knownPlayer.Complete(result.playerData); };
    auth.onSameRegisterdUserCheckFailed = [knownPlayer](RTErrorCode) { knownPlayer.Complete(); };

    const Completion<RTErrorCode> signedIn;
    auth.AutoLogin(signedIn.Callback());
    const RTErrorCode code = co_await signedIn;

    if (code == RTErrorCode::NotFoundUser) {
        // Reset returns the name under which the old data was kept, or an empty text when there is
        // nothing to tell the player.
        if (const std::string keptAs = auth.Reset(); !keptAs.empty()) {
            const Completion read;
            Notify(TextHelper::Get("서버계정없음안내", keptAs), "확인", read.Callback());
            co_await read;
            UIHistory::Get().DisableBack();
        }
        // Signs in again now that the old account is reset. The outcome is not read here: the
        // caller checks IsUserLogined and goes offline without a login.
        const Completion registered;
        auth.AutoLogin(registered.Callback());
        co_await registered;
    } else if (code == RTErrorCode::SameRegisterUserId) {
        // An empty answer means that the check failed. No question is asked, and the caller's
        // login check decides how the game goes on.
        if (const auto serverPlayer = co_await knownPlayer) co_await ChooseSaveRoutine(*serverPlayer);
    } else if (code == RTErrorCode::SignInServiceError) {
        NotifyAndQuit(TextHelper::Get("소셜로그인유저없음"));
    } else if (code == RTErrorCode::DeviceRefused) {
        // Nothing played from here on could be kept.
        NotifyAndQuit(UserDataManager::RefusedSaveText());
        // Never true: the routine rests here behind the notice, so the start cannot run on into
        // the world.
        co_await WaitUntil([] { return false; });
    }
}

// The record is taken by value because it must last while the coroutine waits for the player's
// choice.
Routine TitleManager::ChooseSaveRoutine(ServerDataPlayer serverPlayer) {
    bool isContinue = false;
    // With savedTicks at 0 there is no save to offer, so the question is skipped and a fresh
    // registration follows.
    if (serverPlayer.savedTicks > 0) {
        const Completion<bool> choice;
        UIPopupConfirmUserData::Popup()->Open(serverPlayer, choice.Callback());
        isContinue = co_await choice;
        UIPopupConfirmUserData::Popup()->Close();
    }

    if (isContinue) {
        co_await ContinueServerSaveRoutine();
    } else {
        const Completion registered;
        AuthManager::Instance().MobileRegister(/*isResetData=*/true, registered.Callback());
        co_await registered;
    }
}

Routine TitleManager::LoadSceneRoutine() {
    SetMessage(TextHelper::Get("게임시작안내메시지"), /*isFade=*/true);
    co_await WaitSeconds(1);

    tween::AnchoredMoveY(RectOf(msgText), kRaisedMessageY, 0.6f);
    progressNumber->GetObject()->SetActive(true);
    // The delay of 0.2 s and the fade of 0.4 s end together with the 0.6 s move of the message,
    // and the wait below covers both.
    tween::Fade(progressNumber->valueTextMesh, 1, 0.4f).SetDelay(0.2f);
    ShowProgress(0);
    co_await WaitSeconds(0.6f);

    // Additive keeps the title, and with it this routine, alive while the world loads.
    const auto world = App().GetScenes().Load(worldScene, SceneMode::Additive);
    while (!world->isDone) {
        ShowProgress(world->progress * kSceneShare);
        co_await NextFrame();
    }
    co_await WaitForWorldRoutine();
    co_await WaitSeconds(0.6f);

    tween::Fade(fadeImage, 1, 0.3f);
    // Longer than the 0.3 s fade, so the image is opaque for about 0.9 s before the title goes.
    co_await WaitSeconds(1.2f);

    DungeonManager::Instance().isLoaded = true;
    UIHistory::Get().EnableBackByForce();
    // Comes last because it removes the scene that this component belongs to.
    App().GetScenes().Unload(kTitleScene);
}

Routine TitleManager::WaitForWorldRoutine() {
    if (!DungeonManager::IsInstance()) throw Error("the world scene has no DungeonManager");
    const Ref dungeon = &DungeonManager::Instance();
    ShowProgress(kSceneShare);
    // The world's first frame switches its own listener off.
    co_await NextFrame();
    // The title's listener goes off before the world's comes on, so the two are never on together.
    audioListener->SetEnabled(false);
    dungeon->GetComponent<AudioListener>()->SetEnabled(true);

    float reached = 0;
    // The limit moves with every advance: progress at second 29 extends it to second 59. A slow
    // load may therefore take far longer than 30 s in all, as long as it keeps moving. Unscaled
    // time keeps the limit working even if the game's time is stopped.
    double deadline = Time::UnscaledElapsed() + kWorldPatience;
    while (dungeon->loadingProgress < 1) {
        if (dungeon->loadingProgress > reached) {
            reached = dungeon->loadingProgress;
            deadline = Time::UnscaledElapsed() + kWorldPatience;
        }
        if (Time::UnscaledElapsed() > deadline) throw Error("the world has stopped loading");
        // Maps the dungeon's own 0 to 1 onto the upper half of the bar: 0.4 becomes 0.5 + 0.5 *
        // 0.4 = 0.7.
        ShowProgress(Lerp(kSceneShare, 1.0f, reached));
        co_await NextFrame();
    }
    ShowProgress(1);
}

void TitleManager::ShowProgress(float share) {
    progressBar->SetValue(share);
    // The cast cuts off the fraction, so 0.999 shows as 99 and 100 appears only when the load is
    // complete.
    progressNumber->SetValue(static_cast<int>(share * 100), /*withAnimate=*/false);
}

}  // namespace game
