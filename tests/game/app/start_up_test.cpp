/*
 * Starts the whole game over and over against a test server and checks which save, which
 * currencies and which notice come out. A typical test gets one start through, marks the save with
 * a story id, changes the server, the file or the clock, starts again and then looks at
 * Transfers() and the player record. The options and the server's data last from one start to the
 * next, while the running game is replaced. So services are adjusted after a relaunch, and values
 * needed across one are copied first.
 */
#include <cerrno>

#include "engine/audio/audio_listener.h"
#include "engine/base/files.h"
#include "engine/data/json.h"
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
    static constexpr Ticks kDay = 24 * 3600 * kTicksPerSecond;

    enum class Link { Online, Offline };

    static UserDataManager& UserData() { return UserDataManager::Instance(); }
    static UserDataPlayer& Player() { return *UserData().Player; }

    // False before the title has begun to load the world and false again once the title is gone,
    // so it has to be asked while the title still stands.
    static bool IsLoadingWorld() {
        const auto title = FindActiveComponent<TitleManager>();
        return title && !title->msgText->Text().empty() && title->progressNumber->GetObject()->IsActiveSelf();
    }

    // A popup that is still opening does not count, so a wait on this ends when the popup is fully
    // up.
    static bool IsPopupShown() {
        const auto top = UIHistory::Get().Top();
        return top && top->GetState() == UIElement::State::Shown;
    }

    /// Ends the running game as a kill would, and readies another an hour later.
    void Relaunch(Link link = Link::Online) {
        // The clock belongs to the options, so a test that shifts them shifts the later starts
        // too: taking off two days before a start puts it 47 hours behind the last one.
        options.startTicks = *options.startTicks + 3600 * kTicksPerSecond;
        link == Link::Online ? RestartOnline() : RestartOffline();
        // Done after the old game is gone and before the new one boots, so that Transfers() tells
        // of the new start alone.
        server.ForgetRequests();
        Boot();
    }

    // Ends at whichever comes first. A caller that expects one of the two has to check which it
    // was.
    static void RunToWorldOrPopup() {
        ASSERT_TRUE(RunUntil([] { return IsLoadingWorld() || IsPopupShown(); }, 90));
    }

    void Start(Link link = Link::Online) {
        Relaunch(link);
        RunToWorldOrPopup();
    }

    void StartThrough(Link link = Link::Online) {
        Start(link);
        // On failure the notice's text tells what stopped the start.
        ASSERT_TRUE(IsLoadingWorld()) << NoticeText();
    }

    static std::string NoticeText() { return UIPopupAlertBox::Popup()->messageText->Text(); }

    /// The title stays behind its notice, whatever the back key says, until the button ends the game.
    static void ExpectNoticeThatQuits(const std::string& text) {
        pointer::Back();
        // Gives the title time to go on by itself, which would show that the notice does not hold
        // it.
        RunSeconds(5);
        EXPECT_EQ(NoticeText(), text);
        EXPECT_FALSE(IsLoadingWorld());
        EXPECT_FALSE(App().IsQuitting());
        pointer::Tap(UIPopupAlertBox::Popup()->okButton);
        EXPECT_TRUE(App().IsQuitting());
    }

    /// Leaves a mark by which this save can be told from others.
    static void PlayAndSave(int storyId, bool toServer) {
        // The list is replaced, not added to, so a later check for exactly {2} names the one save
        // it came from.
        Player().playedStoryIds = {storyId};
        bool isSaved = false;
        UserData().Save(false, toServer, [&] { isSaved = true; });
        // The callback writes to a local variable, so the method waits for it. It also means that
        // the file can be read or copied as soon as this returns.
        ASSERT_TRUE(RunUntil([&] { return isSaved; }));
    }

    // Signs in with this device's own account, so what the client grants or posts lands on the
    // same player, as if done from another device.
    ServerClient Elsewhere() {
        ServerClient client = NewClient();
        client.SignIn(DeviceAccount());
        return client;
    }

    std::vector<std::string> Transfers() {
        auto routes = server.Routes();
        // Sign-in and other requests are dropped and the order is kept. An empty result means that
        // no save was sent or fetched and no offline history replayed.
        std::erase_if(routes, [](const std::string& route) {
            return route != routes::kSave.path && route != routes::kLoad.path && route != routes::kOfflineHistory.path;
        });
        return routes;
    }

    /// Goes on into a world that does nothing by itself, and returns the title in front of it.
    Ref<TitleManager> StartIntoIdleWorld() {
        StartThrough();
        AddDocument("/scenes/Idle", "children: {Nothing: {}}");
        // Switched off so that the dungeon does not load by itself and the test can set its
        // progress by hand.
        DungeonManager::Instance().SetEnabled(false);
        // Added switched off, so that a test can see it being switched on when the title makes
        // way.
        DungeonManager::Instance().GetObject()->AddComponent<AudioListener>()->SetEnabled(false);
        const auto title = FindActiveComponent<TitleManager>();
        // Has to be changed before the title loads its world, which is why the start is stopped at
        // the first sign of loading.
        title->worldScene = "Idle";
        EXPECT_TRUE(RunUntil([] { return App().GetScenes().Find("Idle"); }));
        RunFrames(3);
        return title;
    }

    static void TapChoice(const char* button) {
        pointer::Tap(UIPopupConfirmUserData::Popup()->GetTransform()->FindDescendant(button));
        // Lets the popup that the button leads to come up before the next tap.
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
    // The tap comes after one second, so the shorter time holds that second and about one more,
    // while the untouched logo takes about 3.1.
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
    // A player who has just been registered has nothing to fetch and nothing to send yet.
    EXPECT_THAT(Transfers(), ElementsAre());
}

TEST_F(StartUpTest, TheTitleFollowsTheWorldsProgressAndThenMakesWayForIt) {
    const auto title = StartIntoIdleWorld();
    auto& dungeon = DungeonManager::Instance();
    // The title gives the world the second half of its scale: no progress shows 50, and a progress
    // of 0.5 shows 50 + 0.5 * 50 = 75.
    EXPECT_EQ(title->progressNumber->valueTextMesh->Text(), "50%");
    dungeon.loadingProgress = 0.5f;
    RunSeconds(5);
    EXPECT_EQ(title->progressNumber->valueTextMesh->Text(), "75%");
    // Time alone must not finish the loading; it waits for the progress to reach 1.
    EXPECT_FALSE(dungeon.isLoaded);

    dungeon.loadingProgress = 1;
    ASSERT_TRUE(RunUntil([] { return !App().GetScenes().Find(kTitleScene); }, 2));
    EXPECT_TRUE(dungeon.isLoaded);
    EXPECT_TRUE(dungeon.GetComponent<AudioListener>()->IsEnabled());
    EXPECT_FALSE(UIHistory::Get().IsBackDisabled());
}

TEST_F(StartUpTest, AWorldThatNeverLoadsEndsInANotice) {
    StartIntoIdleWorld();
    // The idle world's progress never moves, so the title has to give up by itself within this
    // wait.
    ASSERT_TRUE(RunUntil(IsPopupShown, 60));
    EXPECT_EQ(NoticeText(), TextHelper::Get("게임시작실패"));
    EXPECT_THAT(App().TakeErrors(), ElementsAre(HasSubstr("stopped loading")));
}

TEST_F(StartUpTest, AReturningPlayerKeepsTheSaveAndSettingsAndTakesCurrenciesFromTheServer) {
    StartThrough();
    UserData().Device->sound = false;
    UserData().Device->language = static_cast<int>(SystemLanguage::Korean);
    // This amount stands in the local save alone. The next start must show the server's 700 in its
    // place.
    UserData().SetDiamond(99999);
    PlayAndSave(1, /*toServer=*/true);
    const auto savedTicks = Player().lastSaveTicks;
    Elsewhere().Grant(700, {3});

    StartThrough();
    EXPECT_FALSE(UserData().IsFirstGame);
    // Both copies bear the same time, which is why the start transfers neither of them.
    EXPECT_EQ(RestAPI::Instance().ServerUserData->savedTicks, savedTicks);
    EXPECT_THAT(Transfers(), ElementsAre());
    EXPECT_EQ(UserData().Diamond(), 700);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(3));
    EXPECT_EQ(AudioListener::Volume(), 0);
    // The text's key is itself Korean, so a key that equals its text shows that the stored
    // language was taken up.
    EXPECT_EQ(TextHelper::Get("종료"), "종료");
}

TEST_F(StartUpTest, OfflinePlayIsReplayedOnceAndThenUploaded) {
    StartThrough();
    Elsewhere().Grant(800, {3});
    // Another start online brings the granted 800 and the box to the device, from where the
    // offline play goes on.
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);

    StartThrough(Link::Offline);
    EXPECT_FALSE(RestAPI::Instance().IsConnected);
    EXPECT_EQ(UserData().Diamond(), 800);
    Player().offlineHistory = {.diamondHistory = -500, .removeChestBoxHistory = {3}, .addBuyChestBoxHistory = {3}};
    // Asks for the server although there is none: the save must still be finished on the device.
    PlayAndSave(2, /*toServer=*/true);

    StartThrough();
    // The server's copy is fetched first, then the history is replayed, and the save goes up last.
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path, routes::kOfflineHistory.path, routes::kSave.path));
    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre());
    // 800 - 500 = 300. Had the history been replayed again by the second start, another 500 would
    // be gone.
    EXPECT_EQ(UserData().Diamond(), 300);
    EXPECT_THAT(Player().buyChestBoxes, ElementsAre(3));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(2));
    EXPECT_TRUE(Player().offlineHistory.IsEmpty());
}

TEST_F(StartUpTest, AHistoryThatTheServerRefusesIsKeptForLater) {
    StartThrough();
    Player().offlineHistory.diamondHistory = 400;
    PlayAndSave(1, /*toServer=*/false);
    // The server refuses the history once and answers as usual after that.
    server.CanJson(routes::kOfflineHistory.path, R"({"errorCode": 2})", 1);

    StartThrough();
    // A refused history does not hold back the upload of the save itself.
    EXPECT_THAT(Transfers(), ElementsAre(routes::kOfflineHistory.path, routes::kSave.path));
    // The server's amount is what counts until it has taken the 400, so the player sees 0 for now.
    EXPECT_EQ(UserData().Diamond(), 0);
    PlayAndSave(2, /*toServer=*/false);
    StartThrough();
    EXPECT_EQ(UserData().Diamond(), 400);
}

TEST_F(StartUpTest, ANewerServerSaveReplacesTheLocalOneButNotTheServersCurrencies) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    const std::string older = SaveFile().RawBytes();
    // Frames pass between the two saves so that the second can bear a later time.
    RunFrames();
    // The server's save is made one achievement short, to see that a fetched save is filled up to
    // the table's count again.
    Player().achievements.pop_back();
    PlayAndSave(2, /*toServer=*/true);
    // Puts the first save back, so that the device is behind the server.
    EXPECT_TRUE(SaveFile().ReplaceRawBytes(older));
    Elsewhere().Grant(700, {3});

    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(2));
    EXPECT_EQ(UserData().Diamond(), 700);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(3));
    EXPECT_EQ(std::ssize(Player().achievements), GameDataManager::GetData().gameDataAchievement.Count());
}

TEST_F(StartUpTest, OfflinePlayWithTheClockBehindIsKeptAndReachesTheServerOnce) {
    for (const bool isRefusedFirst : {false, true}) {
        SCOPED_TRACE(isRefusedFirst ? "refused at first" : "taken at once");
        StartThrough();
        // Brings the amount to 800 in both passes. The second one begins with the 3800 of the
        // first, so its grant is -3000.
        Elsewhere().Grant(800 - UserData().Diamond(), {3});
        StartThrough();
        PlayAndSave(1, /*toServer=*/true);

        // A day played offline with the device's clock a day behind, a bought box opened.
        options.startTicks = *options.startTicks - 2 * kDay;
        StartThrough(Link::Offline);
        // The local amount and the history are set alike, as the history is what the server will
        // be told.
        UserData().SetDiamond(UserData().Diamond() + 3000);
        Player().offlineHistory = {.diamondHistory = 3000, .removeChestBoxHistory = {3}};
        PlayAndSave(2, /*toServer=*/false);
        // Undoes the shift, so that the next start is later than the ones before it.
        options.startTicks = *options.startTicks + 2 * kDay;
        if (isRefusedFirst) server.CanJson(routes::kOfflineHistory.path, R"({"errorCode": 2})", 1);

        StartThrough();
        // A history refused at first shows the same three requests, since it was sent all the
        // same.
        EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path, routes::kOfflineHistory.path, routes::kSave.path));
        EXPECT_THAT(Player().playedStoryIds, ElementsAre(2)) << "the save that went further wins, whatever the clock";
        PlayAndSave(3, /*toServer=*/false);
        StartThrough();
        // After a refusal the start before this one delivers the history, and this one would show
        // it being delivered twice, as 6800 instead of 3800.
        StartThrough();
        EXPECT_EQ(UserData().Diamond(), 3800);
        EXPECT_THAT(Player().hasChestBoxes, ElementsAre());
        EXPECT_TRUE(Player().offlineHistory.IsEmpty());
        // Asks the server itself, as the device might show an amount that the server does not
        // hold.
        EXPECT_EQ(Elsewhere().SignIn(DeviceAccount()).diamondPoint, 3800);
    }
}

TEST_F(StartUpTest, AClockSetBackBehindTheServersCopyLosesNothingToAKill) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);

    options.startTicks = *options.startTicks - 2 * kDay;
    StartThrough();
    Player().gameSystem.gettedCardIds.push_back(Player().gameSystem.gettedCardIds.front());
    Player().achievements.front()->clearedCount += 3;
    // Copied by value because the next start reads the player anew.
    const UserDataPlayer played = Player();
    PlayAndSave(2, /*toServer=*/false);
    // Makes sure of the case under test: by the clock alone the server's copy would win and the
    // play since would be lost.
    ASSERT_LT(Player().lastSaveTicks, RestAPI::Instance().ServerUserData->savedTicks);

    StartThrough();
    // The server's copy is fetched for comparison, found to be behind, and then replaced by the
    // device's.
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path, routes::kSave.path));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(2));
    EXPECT_EQ(Player().gameSystem.gettedCardIds, played.gameSystem.gettedCardIds);
    EXPECT_EQ(Player().achievements.front()->clearedCount, played.achievements.front()->clearedCount);
    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre()) << "the server's copy is the device's now";
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(2));
}

TEST_F(StartUpTest, TheCopyThatWentFurtherWinsAndOnlyASaveFromBeforeCountingGoesByTheClock) {
    for (const bool isCounted : {true, false}) {
        SCOPED_TRACE(isCounted ? "counted on the device" : "from before counting");
        StartThrough();
        PlayAndSave(1, /*toServer=*/false);
        const std::string behind = SaveFile().RawBytes();
        const auto behindTicks = Player().lastSaveTicks;
        // Lets time go on, so that the save that went further can also be the later one on this
        // device.
        RunFrames();
        PlayAndSave(2, /*toServer=*/false);
        // Another device went further with its clock behind this one's.
        Elsewhere().Post(routes::kSave, RTSaveUserDataRequest{behindTicks - 1, {SaveFile().RawBytes()}});
        // The device goes back to story 1, while the server holds story 2 with a time one tick
        // earlier.
        ASSERT_TRUE(SaveFile().ReplaceRawBytes(behind));
        if (!isCounted) {
            Value older = SaveFile().Load(UserDataPlayer::Name).value();
            // Without its count the save looks like one from before counting, and only its time is
            // left to compare.
            older.Erase("saveCount");
            SaveFile().Save(UserDataPlayer::Name, std::move(older));
        }

        StartThrough();
        // With counts the server's copy is ahead and is fetched despite its earlier time. Without
        // one the device's time is later by a tick, so its save stays and is sent up with no
        // fetch.
        EXPECT_THAT(Transfers(), ElementsAre(isCounted ? routes::kLoad.path : routes::kSave.path));
        EXPECT_THAT(Player().playedStoryIds, ElementsAre(isCounted ? 2 : 1));
    }
}

TEST_F(StartUpTest, ServerBytesThatAreNotASaveLeaveTheLocalOneAlone) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    const std::string local = SaveFile().RawBytes();
    // One tick later than the local save, so that the start does fetch these bytes and has to turn
    // them down.
    Elsewhere().Post(routes::kSave, RTSaveUserDataRequest{Player().lastSaveTicks + 1, {"not a save"}});

    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
    // Compares the decoded entries, so the file may be written again as long as it says the same.
    EXPECT_EQ(SaveFile().LoadAll(), SaveFile().Decode(local));
}

TEST_F(StartUpTest, ASaveFromANewerVersionIsRefusedAndLeftByteForByte) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);
    const std::string original = SaveFile().RawBytes();
    const auto savedTicks = Player().lastSaveTicks;
    const auto newer = [](SaveFile::Entries entries, const char* record) {
        entries.at(record).Set("version", game::UserData::kVersion + 1);
        // A field that this version does not know would be lost if the game read the record and
        // wrote it back.
        entries.at(record).Set("aFieldOfTheNextVersion", "kept");
        return entries;
    };

    // One newer record is enough to refuse the whole file, whichever of the two it is.
    for (const char* record : {"UserDataPlayer", "UserDataDevice"}) {
        SCOPED_TRACE(record);
        ASSERT_TRUE(SaveFile().ReplaceRawBytes(original));
        const auto entries = newer(SaveFile().LoadAll(), record);
        SaveFile().Commit({entries.begin(), entries.end()});
        const std::string saved = SaveFile().RawBytes();
        Start();
        ExpectNoticeThatQuits(TextHelper::Get("저장데이터새버전"));
        // Running on and being paused give the game chances to save after it was told to quit; the
        // file must stay as it was through both.
        RunFrames(30);
        App().SetPaused(true);
        EXPECT_EQ(ReadWholeFile(SaveFile().Path()), saved);
        EXPECT_THAT(Transfers(), ElementsAre());
        // A save that cannot be read must not pass for a new player, who would be registered.
        EXPECT_TRUE(server.Forms(routes::kRegister.path).empty());
    }

    // Nor is such a save taken from the server.
    ASSERT_TRUE(SaveFile().ReplaceRawBytes(original));
    const TemporaryFolder folder;
    // Built in a file of its own with the game's password, so that it can be decoded and is
    // refused for its version and not as broken bytes.
    const SaveFile elsewhere({.file = folder.Path() / "newer.save", .password = App().Setting("accessKey")});
    auto fromServer = newer(SaveFile().LoadAll(), "UserDataPlayer");
    fromServer.at("UserDataPlayer").Set("playedStoryIds", ParseJson("[2]"));
    elsewhere.Commit({fromServer.begin(), fromServer.end()});
    // The later time makes the start fetch it. Story 2 would then show that it had been taken.
    Elsewhere().Post(routes::kSave, RTSaveUserDataRequest{savedTicks + 1, {elsewhere.RawBytes()}});
    StartThrough();
    EXPECT_THAT(Transfers(), ElementsAre(routes::kLoad.path));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
}

TEST_F(StartUpTest, APartyThatCannotBePlayedIsToldOfAndMendedAndTheSaveKeptInACopy) {
    // For the texts.
    StartThrough();
    // No party at all, and a party with one hero that does not exist. Both are mended to {5, 1,
    // 6}; in the second case 5 and 6 keep their places.
    const struct {
        std::vector<int> party;
        std::string notice;
    } cases[] = {{{}, TextHelper::Get("저장파티없음")}, {{5, 9999, 6}, TextHelper::Get("저장영웅없음", 9999)}};
    int copies = 0;
    for (const auto& [party, notice] : cases) {
        SCOPED_TRACE(notice);
        // Before the guided battle, a save in it would hold the player record back.
        StartThrough();
        Player().partyCharacterIds = party;
        PlayAndSave(1, /*toServer=*/false);
        const std::string saved = SaveFile().RawBytes();

        Start();
        ASSERT_TRUE(IsPopupShown());
        EXPECT_EQ(NoticeText(), notice);
        pointer::Tap(UIPopupAlertBox::Popup()->okButton);
        // Waits for the dungeon's own title state, when the world is loaded and the mended party
        // stands in it.
        ASSERT_TRUE(RunUntil(
            [] { return DungeonManager::IsInstance() && DungeonManager::Instance().state() == DungeonState::Title; },
            120));
        EXPECT_EQ(std::ssize(DungeonManager::Instance().characters), 3);
        EXPECT_THAT(Player().partyCharacterIds, ElementsAre(5, 1, 6));
        EXPECT_THAT(Player().playedStoryIds, ElementsAre(1)) << "the rest of the player is kept";
        // The copies are numbered and earlier ones stay, so the second case finds its own under 2.
        const auto copy = std::filesystem::path(SaveFile().Path().string() + ".unreadable-" + std::to_string(++copies));
        EXPECT_EQ(ReadWholeFile(copy), saved);
        // Reads the file as well, since a party mended in memory alone would bring the notice back
        // at the next start.
        const auto stored = FromValue<UserDataPlayer>(SaveFile().Load(UserDataPlayer::Name).value());
        EXPECT_THAT(stored.partyCharacterIds, ElementsAre(5, 1, 6));
    }
}

TEST_F(StartUpTest, AForcedSaveThatTheServerRefusesEndsItsNoticeAndSaysSo) {
    StartThrough();
    // Back is let through first, so that finding it disabled at the end could be laid to the save
    // and not to the title.
    UIHistory::Get().EnableBackByForce();
    // The save can be turned down at the token check or at the upload itself, and both must end
    // alike.
    for (const auto& route : {routes::kCheckToken, routes::kSave}) {
        server.CanJson(route.path, R"({"errorCode": 3})", 1);
        std::string outcome;
        // The outcomes are added up, so calling both callbacks, or one of them twice, would not
        // equal "failed".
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
    // With its file gone the device begins again offline, so the save that follows is later than
    // the server's but holds less play.
    StartThrough(Link::Offline);
    PlayAndSave(2, /*toServer=*/false);

    Start();
    TapChoice("Reset");
    // Starting afresh is asked about once more; a no must lead back to the choice.
    pointer::Tap(UIPopupAlertBox::Popup()->noButton);
    RunSeconds(0.4f);
    pointer::Back();
    ASSERT_TRUE(UIPopupConfirmUserData::Popup()->IsOpen()) << "the back key must not leave the title without an answer";
    TapChoice("Continue");
    ASSERT_TRUE(RunUntil(IsLoadingWorld));
    // The player's choice goes before the later local save.
    EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
}

TEST_F(StartUpTest, AChosenServerSaveThatCannotBeFetchedIsOfferedAgainAndNeverOverwritten) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/true);
    SaveFile().DeleteFile();
    for (const auto& route : {routes::kLogin, routes::kLoad}) {
        // Without a count the refusal lasts until Mend(), so every try within this round fails.
        server.CanJson(route.path, R"({"errorCode": 2})");
        Start();
        ASSERT_TRUE(UIPopupConfirmUserData::Popup()->IsOpen());
        TapChoice("Continue");
        RunSeconds(1);
        EXPECT_EQ(NoticeText(), TextHelper::Get("서버저장로드실패"));
        pointer::Tap(UIPopupAlertBox::Popup()->okButton);
        ASSERT_TRUE(RunUntil(IsLoadingWorld));
        // This play must not reach the server, where it would take the place of the save that the
        // player chose to continue.
        PlayAndSave(2, /*toServer=*/true);
        server.Mend();
    }

    // After two failed rounds the question must still come up, and the first save must still be
    // there to answer it.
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
    // The 750 granted above is shown as 7.5.
    EXPECT_THAT(UIPopupConfirmUserData::Popup()->userInfoText->Text(), HasSubstr(">7.5<"));
    TapChoice("Reset");
    pointer::Tap(UIPopupAlertBox::Popup()->yesButton);
    ASSERT_TRUE(RunUntil(IsLoadingWorld));
    EXPECT_THAT(Player().playedStoryIds, ElementsAre());
    EXPECT_EQ(UserData().Diamond(), 0);
    // Zero means that the server holds no save for the player any more, so the next start has
    // nothing to offer.
    EXPECT_EQ(RestAPI::Instance().ServerUserData->savedTicks, 0);
}

TEST_F(StartUpTest, AKnownDeviceIsNotAskedWhenThereIsNoSaveOrItCannotBeLookedUp) {
    // This player is registered but has sent no save, so there is nothing to choose between.
    StartThrough();
    SaveFile().DeleteFile();
    StartThrough();
    EXPECT_TRUE(RestAPI::Instance().IsUserLogined());

    PlayAndSave(1, /*toServer=*/true);
    SaveFile().DeleteFile();
    server.CanJson(routes::kCheckAccount.path, R"({"errorCode": 2})");
    StartThrough();
    // The start went on without asking because the lookup failed. The save on the server must have
    // outlived that.
    EXPECT_GT(NewClient().SignIn(DeviceAccount()).savedTicks, 0);
}

TEST_F(StartUpTest, APlayerWhomTheServerHasForgottenIsToldAndStartsOverWithTheOldSaveKeptAside) {
    StartThrough();
    PlayAndSave(1, /*toServer=*/false);
    const auto saved = SaveFile().LoadAll();
    // Another device id makes an account that the server does not know, while the local save still
    // speaks of a registered player.
    options.settings.Set("deviceId", "a stranger");
    Start();
    const std::filesystem::path keptAs = SaveFile().Path().string() + ".forgotten-1";
    EXPECT_EQ(NoticeText(), TextHelper::Get("서버계정없음안내", keptAs.filename().string()));
    EXPECT_FALSE(IsLoadingWorld());
    pointer::Tap(UIPopupAlertBox::Popup()->okButton);

    // The same start goes on after the notice, this time as a new player.
    ASSERT_TRUE(RunUntil(IsLoadingWorld, 90));
    EXPECT_TRUE(RestAPI::Instance().IsUserLogined());
    EXPECT_THAT(Player().playedStoryIds, ElementsAre());
    EXPECT_FALSE(Player().achievements.empty());
    EXPECT_EQ(SaveFile().Decode(ReadWholeFile(keptAs).value_or("")), saved);
}

TEST_F(StartUpTest, WithoutTheSignInServiceOnlyASocialAccountIsTurnedAway) {
    const auto startWithoutService = [this] {
        Relaunch();
        // Set after the relaunch, which brings new services, and before frames are run, so that
        // the sign-in already finds it missing.
        dynamic_cast<LocalSignIn&>(*App().Service<PlatformServices>().signIn).isAvailable = false;
        RunToWorldOrPopup();
    };
    startWithoutService();
    ASSERT_TRUE(IsLoadingWorld());

    UserData().Device->kind = RTUserKind::Facebook;
    // The kind of account is read at the next start, so it has to be in the file by then.
    EXPECT_TRUE(UserData().SaveDeviceData());
    startWithoutService();
    EXPECT_EQ(NoticeText(), TextHelper::Get("소셜로그인유저없음"));
    pointer::Tap(UIPopupAlertBox::Popup()->okButton);
    EXPECT_TRUE(App().IsQuitting());
}

TEST_F(StartUpTest, MaintenanceIsAnnouncedInLocalHours) {
    const std::string url = "https://example.com/news";
    server->SetStatus({.state = RTServerState::Maintainance, .message = "정기점검안내", .url = url});
    // Both rows name the same hour: 10:00 at nine hours ahead is 01:00 UTC, which at five hours
    // behind is 20:00 of the day before.
    for (const auto& [zone, hours] : {std::pair{9, "10:00 to 11:00"}, {-5, "20:00 to 21:00"}}) {
        options.utcOffsetSeconds = zone * 3600;
        Start();
        EXPECT_THAT(NoticeText(), HasSubstr(hours));
        // The text is taken before the call, so this also checks that it does not change while the
        // notice stays.
        ExpectNoticeThatQuits(NoticeText());
        EXPECT_THAT(App().Service<Device>().OpenedUrls(), ElementsAre(url));
        EXPECT_FALSE(RestAPI::Instance().IsUserLogined());
    }
}

TEST_F(StartUpTest, AnUpdateNoticeWorksWithAMessageThatThisVersionLacks) {
    server->SetStatus({.state = RTServerState::ClientUpdate, .message = "a key of the next version"});
    Start();
    // A message key that has no text here must give way to a notice that this version does have.
    ExpectNoticeThatQuits(TextHelper::Get("새버전필요"));
}

TEST_F(StartUpTest, AFirstStartWithoutAServerSaysSo) {
    Start(Link::Offline);
    ExpectNoticeThatQuits(TextHelper::Get("게임데이터로드실패"));
}

TEST_F(StartUpTest, AFirstStartOnADeviceThatRefusesToWriteSaysWhyAndRegistersNoOne) {
    for (const int refusal : {EROFS, ENOSPC}) {
        SCOPED_TRACE(refusal);
        // Restart and boot are called one by one because the refusal has to be in place before the
        // boot.
        RestartOnline();
        App().Service<SaveWatch>().refusal = refusal;
        Boot();
        RunToWorldOrPopup();
        ExpectNoticeThatQuits(UserDataManager::RefusedSaveText());
        EXPECT_THAT(NoticeText(),
                    HasSubstr(TextHelper::Get(refusal == EROFS ? "기기저장공간읽기전용" : "기기저장공간가득참")));
        // No account may be made for a player whose save the device cannot keep.
        EXPECT_TRUE(server.Forms(routes::kRegister.path).empty());
    }
}

TEST_F(StartUpTest, ASecondGameOnAHeldFolderSaysSoAndEnds) {
    // Held until the end of the test, so the start below meets a folder that is taken.
    const FolderLock runningGame(options.dataFolder, "game.lock");
    ASSERT_TRUE(runningGame.IsHeld());
    Start();
    ExpectNoticeThatQuits(TextHelper::Get("다른게임실행중"));
    EXPECT_TRUE(server.Forms(routes::kRegister.path).empty());
}

TEST_F(StartUpTest, TheWorldStartedOnItsOwnWithoutTablesSaysSo) {
    RestartOffline();
    // Goes straight to the world, past the title that would have loaded the tables.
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
        // A million frames is far longer than the one second the game waits. The count holds back
        // one answer, or with -1 all of them.
        App().Service<HeldReplies>().byPath[std::string(routes::kLogin.path)] = {.frames = 1'000'000, .count = lost};
        RunToWorldOrPopup();
        EXPECT_TRUE(IsLoadingWorld());
        // The second request is the new try, which is made in both cases.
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
            // Clears the fault of the pass before, so that one route is broken in one way at a
            // time.
            server.Mend();
            server.Break(route.path, fault);
            Start();
            // These two faults end in a notice, while an error status or a body that is not JSON
            // lets the game go on without the server.
            if (fault == ServerFault::HtmlPage || fault == ServerFault::Garbage) {
                ExpectNoticeThatQuits(TextHelper::Get("서버접속불가메시지"));
            } else {
                EXPECT_TRUE(IsLoadingWorld());
            }
            EXPECT_FALSE(RestAPI::Instance().IsUserLogined());
            // Whichever way the start ends, the local save has been read and still holds its mark.
            EXPECT_THAT(Player().playedStoryIds, ElementsAre(1));
        }
    }
}

}  // namespace
}  // namespace game
