#include <cerrno>

#include "engine/audio/audio_listener.h"
#include "engine/net/web_request.h"
#include "engine/scene/scenes.h"
#include "engine/services/device.h"
#include "engine/services/local_sign_in.h"
#include "engine/services/platform_services.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/save_file.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/app/boot.h"
#include "game/app/title_manager.h"
#include "game/app/ui_popup_confirm_user_data.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/engine/pointer_driver.h"
#include "support/test_server.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Starts the game as a player does. A start counts as through when the title turns to loading the world.
class StartUpTest : public ServerTest {
public:
    enum class Link { Online, Offline };

    static UserDataManager& UserData() { return UserDataManager::Instance(); }
    static UserDataPlayer& Player() { return *UserData().Player; }

    static bool IsLoadingWorld() {
        const auto title = FindActiveComponent<TitleManager>();
        return title && !title->msgText->Text().empty() && title->progressNumber->GetObject()->IsActiveSelf();
    }

    static bool IsPopupShown() {
        const auto top = UIHistory::Get().Top();
        return top && top->GetState() == UIElement::State::Shown;
    }

    /// Ends the running game as a kill would, and readies another an hour later.
    void Relaunch(Link link = Link::Online) {
        options.startTicks = *options.startTicks + 3600 * kTicksPerSecond;
        link == Link::Online ? RestartOnline() : RestartOffline();
        server.ForgetRequests();
        Boot();
    }

    static void RunToWorldOrPopup() {
        ASSERT_TRUE(RunUntil([] { return IsLoadingWorld() || IsPopupShown(); }, 90));
    }

    void Start(Link link = Link::Online) {
        Relaunch(link);
        RunToWorldOrPopup();
    }

    void StartThrough(Link link = Link::Online) {
        Start(link);
        ASSERT_TRUE(IsLoadingWorld()) << NoticeText();
    }

    static std::string NoticeText() { return UIPopupAlertBox::Popup()->messageText->Text(); }

    /// The title stays behind its notice, whatever the back key says, until the button ends the game.
    static void ExpectNoticeThatQuits(const std::string& text) {
        pointer::Back();
        RunSeconds(5);
        EXPECT_EQ(NoticeText(), text);
        EXPECT_FALSE(IsLoadingWorld());
        EXPECT_FALSE(App().IsQuitting());
        pointer::Tap(UIPopupAlertBox::Popup()->okButton);
        EXPECT_TRUE(App().IsQuitting());
    }

    /// Leaves a mark by which this save can be told from others.
    static void PlayAndSave(int storyId, bool toServer) {
        Player().playedStoryIds = {storyId};
        bool isSaved = false;
        UserData().Save(false, toServer, [&] { isSaved = true; });
        ASSERT_TRUE(RunUntil([&] { return isSaved; }));
    }

    ServerClient Elsewhere() {
        ServerClient client = NewClient();
        client.SignIn(DeviceAccount());
        return client;
    }

    std::vector<std::string> Transfers() {
        auto routes = server.Routes();
        std::erase_if(routes, [](const std::string& route) {
            return route != routes::kSave.path && route != routes::kLoad.path && route != routes::kOfflineHistory.path;
        });
        return routes;
    }

    /// Goes on into a world that does nothing by itself, and returns the title in front of it.
    Ref<TitleManager> StartIntoIdleWorld() {
        StartThrough();
        AddDocument("/scenes/Idle", "children: {Nothing: {}}");
        DungeonManager::Instance().SetEnabled(false);
        DungeonManager::Instance().GetObject()->AddComponent<AudioListener>()->SetEnabled(false);
        const auto title = FindActiveComponent<TitleManager>();
        title->worldScene = "Idle";
        EXPECT_TRUE(RunUntil([] { return App().GetScenes().Find("Idle"); }));
        RunFrames(3);
        return title;
    }

    static void TapChoice(const char* button) {
        pointer::Tap(UIPopupConfirmUserData::Popup()->GetTransform()->FindDescendant(button));
        RunSeconds(0.4f);
    }
};

TEST_F(StartUpTest, ATapShortensTheLogo) {
    const auto secondsToTitle = [this](bool tap) {
        Relaunch();
        RunSeconds(1);
        if (tap) pointer::Tap(Vec2{100, 100});
        EXPECT_TRUE(RunUntil([] { return App().GetScenes().Find(kTitleScene); }));
        return Time::Elapsed();
    };
    EXPECT_NEAR(secondsToTitle(false), 3.1, 0.15);
    EXPECT_NEAR(secondsToTitle(true), 2.0, 0.15);
}

TEST_F(StartUpTest, ANewPlayerIsRegisteredAndReadyToPlay) {
    StartThrough();
    const auto& tables = GameDataManager::GetData();
    EXPECT_TRUE(UserData().IsFirstGame);
    EXPECT_TRUE(RestAPI::Instance().IsUserLogined());
    EXPECT_EQ(UserData().Device->kind, RTUserKind::UniqueId);
    EXPECT_EQ(std::ssize(Player().achievements), tables.gameDataAchievement.Count());
    EXPECT_THAT(Player().gameSystem.gettedCardIds, testing::IsSupersetOf(tables.gameDataCharacter[6].startCards));
    EXPECT_THAT(Transfers(), ElementsAre());
}

TEST_F(StartUpTest, TheTitleFollowsTheWorldsProgressAndThenMakesWayForIt) {
    const auto title = StartIntoIdleWorld();
    auto& dungeon = DungeonManager::Instance();
    EXPECT_EQ(title->progressNumber->valueTextMesh->Text(), "50%");
    dungeon.loadingProgress = 0.5f;
    RunSeconds(5);
    EXPECT_EQ(title->progressNumber->valueTextMesh->Text(), "75%");
    EXPECT_FALSE(dungeon.isLoaded);

    dungeon.loadingProgress = 1;
    ASSERT_TRUE(RunUntil([] { return !App().GetScenes().Find(kTitleScene); }, 2));
    EXPECT_TRUE(dungeon.isLoaded);
    EXPECT_TRUE(dungeon.GetComponent<AudioListener>()->IsEnabled());
    EXPECT_FALSE(UIHistory::Get().IsBackDisabled());
}

TEST_F(StartUpTest, AWorldThatNeverLoadsEndsInANotice) {
    StartIntoIdleWorld();
    ASSERT_TRUE(RunUntil(IsPopupShown, 60));
    EXPECT_EQ(NoticeText(), TextHelper::Get("게임시작실패"));
    EXPECT_THAT(App().TakeErrors(), ElementsAre(HasSubstr("stopped loading")));
}

TEST_F(StartUpTest, AReturningPlayerKeepsTheSaveAndSettingsAndTakesCurrenciesFromTheServer) {
    StartThrough();
    UserData().Device->sound = false;
    UserData().Device->language = static_cast<int>(SystemLanguage::Korean);
    UserData().SetDiamond(99999);
    PlayAndSave(1, /*toServer=*/true);
    const auto savedTicks = Player().lastSaveTicks;
    Elsewhere().Grant(700, {3});

    StartThrough();
    EXPECT_FALSE(UserData().IsFirstGame);
    EXPECT_EQ(RestAPI::Instance().ServerUserData->savedTicks, savedTicks);
    EXPECT_THAT(Transfers(), ElementsAre());
    EXPECT_EQ(UserData().Diamond(), 700);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(3));
    EXPECT_EQ(AudioListener::Volume(), 0);
    EXPECT_EQ(TextHelper::Get("종료"), "종료");
}

TEST_F(StartUpTest, OfflinePlayIsReplayedOnceAndThenUploaded) {
    StartThrough();
    Elsewhere().Grant(800, {3});
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);

    StartThrough(Link::Offline);
    EXPECT_FALSE(RestAPI::Instance().IsConnected);
    EXPECT_EQ(UserData().Diamond(), 800);
    Player().offlineHistory = {.diamondHistory = -500, .removeChestBoxHistory = {3}, .addBuyChestBoxHistory = {3}};
    PlayAndSave(2, /*toServer=*/true);

    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kOfflineHistory.path, routes::kSave.path));
    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre());
    EXPECT_EQ(UserData().Diamond(), 300);
    EXPECT_THAT(Player().buyChestBoxes, ElementsAre(3));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(2));
    EXPECT_TRUE(Player().offlineHistory.IsEmpty());
}

TEST_F(StartUpTest, AHistoryThatTheServerRefusesIsKeptForLater) {
    StartThrough();
    Player().offlineHistory.diamondHistory = 400;
    PlayAndSave(1, /*toServer=*/false);
    server.CanJson(routes::kOfflineHistory.path, R"({"errorCode": 2})", 1);

    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kOfflineHistory.path, routes::kSave.path));
    EXPECT_EQ(UserData().Diamond(), 0);
    PlayAndSave(2, /*toServer=*/false);
    StartThrough();
    EXPECT_EQ(UserData().Diamond(), 400);
}

TEST_F(StartUpTest, ANewerServerSaveReplacesTheLocalOneButNotTheServersCurrencies) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    const std::string older = SaveFile().RawBytes();
    RunFrames();
    Player().achievements.pop_back();
    PlayAndSave(2, /*toServer=*/true);
    EXPECT_TRUE(SaveFile().ReplaceRawBytes(older));
    Elsewhere().Grant(700, {3});

    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(2));
    EXPECT_EQ(UserData().Diamond(), 700);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(3));
    EXPECT_EQ(std::ssize(Player().achievements), GameDataManager::GetData().gameDataAchievement.Count());
}

TEST_F(StartUpTest, OfflinePlayReachesTheServerOnceWhenTheServersSaveIsNewerByTheClock) {
    constexpr Ticks kDay = 24 * 3600 * kTicksPerSecond;
    for (const bool isRefusedFirst : {false, true}) {
        SCOPED_TRACE(isRefusedFirst ? "refused at first" : "taken at once");
        StartThrough();
        Elsewhere().Grant(800 - UserData().Diamond(), {3});
        StartThrough();
        PlayAndSave(1, /*toServer=*/true);

        // A day played offline with the device's clock a day behind, a bought box opened.
        options.startTicks = *options.startTicks - 2 * kDay;
        StartThrough(Link::Offline);
        UserData().SetDiamond(UserData().Diamond() + 3000);
        Player().offlineHistory = {.diamondHistory = 3000, .removeChestBoxHistory = {3}};
        PlayAndSave(2, /*toServer=*/false);
        options.startTicks = *options.startTicks + 2 * kDay;
        if (isRefusedFirst) server.CanJson(routes::kOfflineHistory.path, R"({"errorCode": 2})", 1);

        StartThrough();
        EXPECT_THAT(Transfers(), ElementsAre(routes::kOfflineHistory.path, routes::kLoad.path));
        EXPECT_THAT(Player().playedStoryIds, ElementsAre(1)) << "the later save by the clock wins";
        StartThrough();
        StartThrough();
        EXPECT_EQ(UserData().Diamond(), 3800);
        EXPECT_THAT(Player().hasChestBoxes, ElementsAre());
        EXPECT_TRUE(Player().offlineHistory.IsEmpty());
        EXPECT_EQ(Elsewhere().SignIn(DeviceAccount()).diamondPoint, 3800);
    }
}

TEST_F(StartUpTest, ServerBytesThatAreNotASaveLeaveTheLocalOneAlone) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    const std::string local = SaveFile().RawBytes();
    Elsewhere().Post(routes::kSave, RTSaveUserDataRequest{Player().lastSaveTicks + 1, {"not a save"}});

    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
    EXPECT_EQ(SaveFile().LoadAll(), SaveFile().Decode(local));
}

TEST_F(StartUpTest, AForcedSaveThatTheServerRefusesEndsItsNoticeAndSaysSo) {
    StartThrough();
    UIHistory::Get().EnableBackByForce();
    for (const auto& route : {routes::kCheckToken, routes::kSave}) {
        server.CanJson(route.path, R"({"errorCode": 3})", 1);
        std::string outcome;
        UserData().Save(
            true, true, [&] { outcome += "complete"; }, [&] { outcome += "failed"; });
        EXPECT_TRUE(UIPopupGameSave::Popup()->IsOpen());
        ASSERT_TRUE(RunUntil([&] { return !outcome.empty(); }));
        EXPECT_EQ(outcome, "failed");
        EXPECT_FALSE(UIPopupGameSave::Popup()->IsOpen());
        EXPECT_FALSE(UIHistory::Get().IsBackDisabled());
    }
}

TEST_F(StartUpTest, AfterLosingTheSaveThePlayerMayTakeTheServersEvenOverLaterOfflinePlay) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);
    SaveFile().DeleteFile();
    StartThrough(Link::Offline);
    PlayAndSave(2, /*toServer=*/false);

    Start();
    TapChoice("Reset");
    pointer::Tap(UIPopupAlertBox::Popup()->noButton);
    RunSeconds(0.4f);
    pointer::Back();
    ASSERT_TRUE(UIPopupConfirmUserData::Popup()->IsOpen()) << "the back key must not leave the title without an answer";
    TapChoice("Continue");
    ASSERT_TRUE(RunUntil(IsLoadingWorld));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
}

TEST_F(StartUpTest, AChosenServerSaveThatCannotBeFetchedIsOfferedAgainAndNeverOverwritten) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);
    SaveFile().DeleteFile();
    for (const auto& route : {routes::kLogin, routes::kLoad}) {
        server.CanJson(route.path, R"({"errorCode": 2})");
        Start();
        ASSERT_TRUE(UIPopupConfirmUserData::Popup()->IsOpen());
        TapChoice("Continue");
        RunSeconds(1);
        EXPECT_EQ(NoticeText(), TextHelper::Get("서버저장로드실패"));
        pointer::Tap(UIPopupAlertBox::Popup()->okButton);
        ASSERT_TRUE(RunUntil(IsLoadingWorld));
        PlayAndSave(2, /*toServer=*/true);
        server.Mend();
    }

    Start();
    TapChoice("Continue");
    ASSERT_TRUE(RunUntil(IsLoadingWorld));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
}

TEST_F(StartUpTest, AfterLosingTheSaveThePlayerMayStartAfresh) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);
    Elsewhere().Grant(750);
    SaveFile().DeleteFile();

    Start();
    EXPECT_THAT(UIPopupConfirmUserData::Popup()->userInfoText->Text(), HasSubstr(">7.5<"));
    TapChoice("Reset");
    pointer::Tap(UIPopupAlertBox::Popup()->yesButton);
    ASSERT_TRUE(RunUntil(IsLoadingWorld));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre());
    EXPECT_EQ(UserData().Diamond(), 0);
    EXPECT_EQ(RestAPI::Instance().ServerUserData->savedTicks, 0);
}

TEST_F(StartUpTest, AKnownDeviceIsNotAskedWhenThereIsNoSaveOrItCannotBeLookedUp) {
    StartThrough();
    SaveFile().DeleteFile();
    StartThrough();
    EXPECT_TRUE(RestAPI::Instance().IsUserLogined());

    PlayAndSave(1, /*toServer=*/true);
    SaveFile().DeleteFile();
    server.CanJson(routes::kCheckAccount.path, R"({"errorCode": 2})");
    StartThrough();
    EXPECT_GT(NewClient().SignIn(DeviceAccount()).savedTicks, 0);
}

TEST_F(StartUpTest, APlayerWhomTheServerHasForgottenStartsOverWithAchievements) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    options.settings.Set("deviceId", "a stranger");
    StartThrough();
    EXPECT_TRUE(RestAPI::Instance().IsUserLogined());
    EXPECT_THAT(Player().playedStoryIds, ElementsAre());
    EXPECT_FALSE(Player().achievements.empty());
}

TEST_F(StartUpTest, WithoutTheSignInServiceOnlyASocialAccountIsTurnedAway) {
    const auto startWithoutService = [this] {
        Relaunch();
        dynamic_cast<LocalSignIn&>(*App().Service<PlatformServices>().signIn).isAvailable = false;
        RunToWorldOrPopup();
    };
    startWithoutService();
    ASSERT_TRUE(IsLoadingWorld());

    UserData().Device->kind = RTUserKind::Facebook;
    EXPECT_TRUE(UserData().SaveDeviceData());
    startWithoutService();
    EXPECT_EQ(NoticeText(), TextHelper::Get("소셜로그인유저없음"));
    pointer::Tap(UIPopupAlertBox::Popup()->okButton);
    EXPECT_TRUE(App().IsQuitting());
}

TEST_F(StartUpTest, MaintenanceIsAnnouncedInLocalHours) {
    const std::string url = "https://example.com/news";
    server->SetStatus({.state = RTServerState::Maintainance, .message = "정기점검안내", .url = url});
    for (const auto& [zone, hours] : {std::pair{9, "10:00 to 11:00"}, {-5, "20:00 to 21:00"}}) {
        options.utcOffsetSeconds = zone * 3600;
        Start();
        EXPECT_THAT(NoticeText(), HasSubstr(hours));
        ExpectNoticeThatQuits(NoticeText());
        EXPECT_THAT(App().Service<Device>().OpenedUrls(), ElementsAre(url));
        EXPECT_FALSE(RestAPI::Instance().IsUserLogined());
    }
}

TEST_F(StartUpTest, AnUpdateNoticeWorksWithAMessageThatThisVersionLacks) {
    server->SetStatus({.state = RTServerState::ClientUpdate, .message = "a key of the next version"});
    Start();
    ExpectNoticeThatQuits(TextHelper::Get("새버전필요"));
}

TEST_F(StartUpTest, AFirstStartWithoutAServerSaysSo) {
    Start(Link::Offline);
    ExpectNoticeThatQuits(TextHelper::Get("게임데이터로드실패"));
}

TEST_F(StartUpTest, AFirstStartOnADeviceThatRefusesToWriteSaysWhyAndRegistersNoOne) {
    for (const int refusal : {EROFS, ENOSPC}) {
        SCOPED_TRACE(refusal);
        RestartOnline();
        App().Service<SaveWatch>().refusal = refusal;
        Boot();
        RunToWorldOrPopup();
        ExpectNoticeThatQuits(UserDataManager::RefusedSaveText());
        EXPECT_THAT(NoticeText(),
                    HasSubstr(TextHelper::Get(refusal == EROFS ? "기기저장공간읽기전용" : "기기저장공간가득참")));
        EXPECT_TRUE(server.Forms(routes::kRegister.path).empty());
    }
}

TEST_F(StartUpTest, ASecondGameOnAHeldFolderSaysSoAndEnds) {
    const FolderLock runningGame(options.dataFolder, "game.lock");
    ASSERT_TRUE(runningGame.IsHeld());
    Start();
    ExpectNoticeThatQuits(TextHelper::Get("다른게임실행중"));
    EXPECT_TRUE(server.Forms(routes::kRegister.path).empty());
}

TEST_F(StartUpTest, TheWorldStartedOnItsOwnWithoutTablesSaysSo) {
    RestartOffline();
    App().GetScenes().Load(kWorldScene);
    ASSERT_TRUE(RunUntil(IsPopupShown, 90));
    ExpectNoticeThatQuits(TextHelper::Get("게임데이터로드실패"));
}

// The server signs the player in each time, and the answer is held past the game's patience: lost once, the sign-in is
// tried again and holds a token; lost every time, the game plays offline, so that what it does goes into the history.
TEST_F(StartUpTest, ASignInWhoseAnswerIsLostIsTriedAgainAndOtherwiseTheGamePlaysOffline) {
    options.settings.Set("requestTimeoutSeconds", 1);
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    for (const int lost : {1, -1}) {
        SCOPED_TRACE(lost == 1 ? "lost once" : "lost every time");
        Relaunch();
        App().Service<HeldReplies>().byPath[std::string(routes::kLogin.path)] = {.frames = 1'000'000, .count = lost};
        RunToWorldOrPopup();
        EXPECT_TRUE(IsLoadingWorld());
        EXPECT_GE(server.Forms(routes::kLogin.path).size(), 2u);
        EXPECT_EQ(RestAPI::Instance().IsConnected, lost == 1);
        EXPECT_EQ(RestAPI::Instance().IsUserLogined(), lost == 1);
        EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
    }
}

TEST_F(StartUpTest, ABrokenServerMeansOfflinePlayOrANoticeAndNeverCostsTheSave) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    for (const auto& route : {routes::kCheckServer, routes::kLogin}) {
        for (const auto fault :
             {ServerFault::Status500, ServerFault::NotJson, ServerFault::HtmlPage, ServerFault::Garbage}) {
            SCOPED_TRACE(std::string(route.path) + ", fault " + std::to_string(static_cast<int>(fault)));
            server.Mend();
            server.Break(route.path, fault);
            Start();
            if (fault == ServerFault::HtmlPage || fault == ServerFault::Garbage) {
                ExpectNoticeThatQuits(TextHelper::Get("서버접속불가메시지"));
            } else {
                EXPECT_TRUE(IsLoadingWorld());
            }
            EXPECT_FALSE(RestAPI::Instance().IsUserLogined());
            EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
        }
    }
}

}  // namespace
}  // namespace game
