/*
 * Plays the dungeon's popups from opening to answer: resting, locked chests, portal, routes, stage
 * clear, failure and the completed dungeon. PopupsTest supplies the shared steps, and its
 * subclasses add loot, defeat or a felled boss. The later tests also look at what reaches the disk
 * and the server, by making either of them refuse, fail or answer late. Time passes only when a
 * test runs it, so each step waits for a popup or dungeon state before the next tap.
 */
#include <cerrno>
#include <set>

#include "engine/camera/virtual_camera.h"
#include "engine/net/web_request.h"
#include "engine/sky/sky.h"
#include "engine/storage/save_file.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_item.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/text_helper.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/popups/ui_popup_battle_chest_box.h"
#include "game/dungeon/popups/ui_popup_complete_dungeon.h"
#include "game/dungeon/popups/ui_popup_enter_sub_dungeon.h"
#include "game/dungeon/popups/ui_popup_rest_menu.h"
#include "game/dungeon/popups/ui_popup_select_battle_spot.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/popups.h"
#include "support/world_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Method = EnumDataBattleSpotMethod;

class PopupsTest : public WorldTest {
public:
    // An ASSERT in a helper like this one returns from the helper only; the test that called it
    // goes on, already marked as failed.
    void StartAt(UserDataBattleSpot spot = PlaceOf(Method::Rest), Link link = Link::Offline) {
        StartRun({spot}, link);
        ASSERT_TRUE(Reach(State::MenuSelect));
    }

    /// Waits until it is fully shown.
    void Await(Ref<UIPopup> popup, const std::string& shotName) {
        // An open popup may still be on its way in, and IsOpen would not tell; EnterEnd marks the
        // end of its entrance.
        ASSERT_TRUE(RunUntil([popup] { return popup->state == UIPopup::State::EnterEnd; }, 60));
        RunSeconds(0.5f);
        Shot(shotName);
    }

    static void ExpectToIgnoreBack(Ref<UIPopup> popup) {
        pointer::Back();
        EXPECT_TRUE(popup->IsOpen());
    }

    // Which act this is depends on the spot: resting at a rest, opening the chests at a chest
    // spot.
    static void TapFirstMenuButton() { Tap(Dungeon().panelBattle->panelNaviMenu->buttons.at(0)); }

    // Asks the server itself rather than the game's copy. It is a sign-in of its own on the same
    // account, which can cost a running game its token, so it belongs after the game's own checks.
    int ServerDiamonds() { return NewClient().SignIn(DeviceAccount()).diamondPoint; }
};

TEST_F(PopupsTest, ARestLastsUntilTheChosenHourAndStartsOnce) {
    StartAt();
    const auto popup = UIPopupRestMenu::Popup();
    bool staleStartRan = false;
    // The buttons hold hours to wait, not hours of the day. They lead to 6, 12 and 20 o'clock:
    // from 21 that is 9, 15 and 23 hours. At exactly 20 the last one is 24, a whole day and not 0.
    for (const auto& [hour, costs] : {std::pair{21, std::vector{9, 15, 23}}, {20, {10, 16, 24}}, {9, {21, 3, 11}}}) {
        WeatherManager::Instance().sky->SetTime(hour);
        // Each of these openings is closed with Back, so its callback must never run, not even
        // when a later opening does start a rest.
        popup->Open([&] { staleStartRan = true; });
        for (std::size_t i = 0; i < costs.size(); ++i) EXPECT_EQ(popup->menuButtons[i]->restHour, costs[i]);
        pointer::Back();
        ASSERT_TRUE(Reach(State::MenuSelect));
    }

    const float before = CurrentRun().playTimeInternalHour;
    TapFirstMenuButton();
    Await(popup, "rest");
    Tap(popup->menuButtons[1]);
    Answer();
    // Once the rest is confirmed, Back can no longer call it off.
    ExpectToIgnoreBack(popup);
    ASSERT_TRUE(Reach(State::MenuSelect));
    // The sky was last set to 9, so the second button waits 3 hours, until 12. A rest started
    // twice would add 6.
    EXPECT_FLOAT_EQ(CurrentRun().playTimeInternalHour, before + 3);
    EXPECT_FALSE(staleStartRan);
}

TEST_F(PopupsTest, OnlyTheChestsThatStayedShutAreListedAndThePlayerMustChoose) {
    StartAt(PlaceOf(Method::Chest, {2, 1, 5}));
    TapFirstMenuButton();
    const auto popup = UIPopupBattleChestBox::Popup();
    Await(popup, "locked_chests");
    // Three chests stand here, and the list holds two of them.
    EXPECT_EQ(popup->listView->content->ChildCount(), 2);
    ExpectToIgnoreBack(popup);
    Tap(popup->fightButton);
    EXPECT_TRUE(Reach(State::Turn));
}

TEST_F(PopupsTest, ThePortalIsAnsweredOnceHoweverItIsClosed) {
    StartAt();
    const auto popup = UIPopupEnterSubDungeon::Popup();
    std::vector<bool> answers;
    // The empty reference stands for closing with Back, which has to count as a refusal just as
    // the cancel button does.
    for (const Ref<Button> button : {popup->enterButton, popup->cancelButton, Ref<Button>()}) {
        popup->Open(EnumDataDungeonKind::Fire, [&](bool enters) { answers.push_back(enters); });
        Await(popup, "portal");
        button ? Tap(button) : pointer::Back();
        ASSERT_TRUE(Reach(State::MenuSelect));
    }
    // Three openings, three answers: one reported twice, or left out, would change the length.
    EXPECT_THAT(answers, ElementsAre(true, false, false));
}

TEST_F(PopupsTest, TheRouteChooserPreviewsMovesAndReportsOnlyACancel) {
    StartAt();
    const auto popup = UIPopupSelectBattleSpot::Popup();
    const Ref<BattleSpot> here = Dungeon().nowBattleSpot;
    int cancels = 0;
    popup->Open(here, [&] { ++cancels; });
    pointer::Back();
    ASSERT_TRUE(Reach(State::MenuSelect));
    // A cancelled opening must leave none of its preview cameras behind.
    EXPECT_TRUE(popup->cameras.empty());

    popup->Open(here, [&] { ++cancels; });
    Await(popup, "routes");
    ASSERT_EQ(popup->menuButtons.size(), 1u);
    const auto row = popup->menuButtons[0];
    // The frame grows with its rows: 161 plus the height of the single row here.
    EXPECT_FLOAT_EQ(popup->symbol->Height(), 161 + row->height);
    // Pressed and released in two steps, because the preview exists while the row is held. The
    // release is what chooses the route.
    pointer::Press(pointer::ScreenPointOf(row->GetObject()));
    EXPECT_EQ(row->cvCamera->priority, DungeonManager::kCloseUpCameraPriority);
    pointer::Release();
    EXPECT_TRUE(Reach(State::Moving, 1));
    // Still the one from Back: choosing a route is no cancel.
    EXPECT_EQ(cancels, 1);
}

class StageClearTest : public PopupsTest {
public:
    // Gear is passed with item id 0 and its own gear id; any other loot passes an item id and
    // leaves the gear id at 0. The drop carries gear data in both cases.
    static void Loot(int itemId, int gearId = 0) {
        const auto item = Object::Create("Loot")->AddComponent<BattleItemDropEquipItem>();
        item->itemId = itemId;
        item->dropEquipItemData = std::make_shared<UserDataEquipItem>(0, gearId, 1);
        UIPopupStageClear::Popup()->AddItem(item);
    }

    static std::vector<int> Offer() {
        std::vector<int> ids;
        for (const auto& card : UIPopupStageClear::Popup()->cards) ids.push_back(card->id);
        return ids;
    }
};

TEST_F(StageClearTest, LootIsSummedAndTheFirstOfferIsFixed) {
    StartAt();
    // With the code still to be cleared, this counts as the first battle, whose offer is fixed.
    // Opening the popup clears it again.
    std::erase(User().Player->clearedTutorialCodes, TutorialCode::CheckFirstBattle);
    const auto popup = UIPopupStageClear::Popup();
    // Weapon 5 shares its number with the iron key.
    for (const int gearId : {5, 101, 101}) Loot(0, gearId);
    for (const int itemId : {7, 7, 7, 5, 5}) Loot(itemId);
    int closes = 0;
    popup->Open([&] { ++closes; });
    Await(popup, "stage_clear");

    std::vector<int> counts;
    for (const auto& cell : popup->items) counts.push_back(cell->Count());
    // Gear is not stacked, so the three pieces stay apart even though two are alike. The three
    // drops of item 7 add up to 36 and the two of item 5 to 2, and neither is mixed with weapon 5.
    EXPECT_THAT(counts, ElementsAre(1, 1, 1, 36, 2));
    EXPECT_THAT(Offer(), ElementsAre(23, 5, 19));
    EXPECT_TRUE(User().Player->HasCleared(TutorialCode::CheckFirstBattle));

    Tap(popup->cards[0]);
    // Declining the question gives no card and keeps the popup open for another choice.
    Answer(false);
    ExpectToIgnoreBack(popup);
    Tap(popup->cards[1]);
    Answer();
    EXPECT_EQ(closes, 1);
    // Card 23 was tapped but declined, so the first hero must not have it; card 5 goes to the
    // second hero.
    EXPECT_FALSE(Dungeon().characters[0]->characterUserData->IsHasDeckCard(23));
    EXPECT_TRUE(Dungeon().characters[1]->characterUserData->IsHasDeckCard(5));
    EXPECT_THAT(User().Player->gameSystem.gettedCardIds, testing::Contains(5));
    // The loot must not be carried over into the next stage's popup.
    EXPECT_TRUE(popup->items.empty());
}

TEST_F(StageClearTest, TheOfferShrinksToWhatIsLeftToGain) {
    StartAt();
    std::vector<int> left;
    for (const auto& hero : Dungeon().characters) {
        for (const int id : GameDataManager::GetData().gameDataCharacter[hero->ID()].getCards) {
            if (hero->characterUserData->IsHasDeckCard(id)) continue;
            // The first two cards still to be gained are kept back and all others handed out at
            // once, so the offer can hold nothing but these two.
            left.size() < 2 ? left.push_back(id) : hero->characterUserData->AddDeckCard(id);
        }
    }
    const auto popup = UIPopupStageClear::Popup();
    // The offers hold 2, 2, 1 and 0 cards: declining takes nothing away, each card taken is gone
    // from the next offer, and an empty offer can still be closed.
    for (const bool takes : {false, true, true, false}) {
        popup->Open({});
        EXPECT_THAT(Offer(), testing::UnorderedElementsAreArray(left));
        // The id is read before the tap, while the cards of this offer are still there.
        if (takes) std::erase(left, popup->cards[0]->id);
        takes ? Tap(popup->cards[0]) : Tap(popup->cancelButton);
        Answer();
        ASSERT_TRUE(Reach(State::MenuSelect));
    }
}

class FailureTest : public PopupsTest {
public:
    static constexpr int kPrice = 1000;

    void Lose() {
        // Waits for a turn first, so it can be called again after a continue or a restart, when
        // the battle is just coming back.
        ASSERT_TRUE(Reach(State::Turn));
        for (const auto& hero : Dungeon().characters) {
            hero->SetHP(0);
            hero->Dead(1);
        }
        Await(UIPopupStageFailure::Popup(), "stage_failure");
    }

    static void AskToContinue() {
        Tap(UIPopupStageFailure::Popup()->continueButton);
        Answer();
    }

    // The failure popup has to survive a refusal, so that the player can still choose another way
    // out.
    static void ExpectRefusal() {
        const auto alert = UIPopupAlertBox::Popup();
        EXPECT_TRUE(RunUntil([alert] { return alert->messageText->Text() == TextHelper::Get("보석부족안내"); }));
        Answer();
        ExpectToIgnoreBack(UIPopupStageFailure::Popup());
    }
};

// What the server sells for the run must be kept on the disk, and the end of the run as well.
TEST_F(FailureTest, OnADiskThatRefusesTheSaveNoContinueIsPaidForAndTheRunIsNotLeft) {
    StartRun({BattleAt(1)}, Link::Online);
    Lose();
    // Set only after the defeat, so that starting and losing the run are saved as usual.
    App().Service<SaveWatch>().refusal = ENOSPC;
    const auto refused = [] {
        return UIPopupAlertBox::Popup()->messageText->Text() == UserDataManager::RefusedSaveText();
    };

    AskToContinue();
    ASSERT_TRUE(RunUntil(refused));
    Answer();
    // The save comes before the request: when it is refused, the server is never asked to sell the
    // continue.
    EXPECT_TRUE(server.Forms(routes::kContinue.path).empty());
    Tap(UIPopupStageFailure::Popup()->quitButton);
    Answer();
    ASSERT_TRUE(RunUntil(refused));
    Answer();
    // Quitting has to save the run's end too, so the title must not come up and the popup stays.
    EXPECT_FALSE(Reach(State::Title, 5));
    EXPECT_TRUE(IsShown(UIPopupStageFailure::Popup()));
}

TEST_F(FailureTest, OfflineTheFullPriceBuysOneContinueARun) {
    StartRun({BattleAt(1)});
    const auto popup = UIPopupStageFailure::Popup();
    ASSERT_TRUE(Reach(State::Turn));
    CurrentRun().dungeonLevel = 4;
    // One diamond short of the price: the refusal must leave all 999 in place.
    User().SetDiamond(kPrice - 1);
    Lose();
    EXPECT_THAT(popup->recordText->Text(), HasSubstr("NEW RECORD"));
    AskToContinue();
    ExpectRefusal();
    EXPECT_EQ(User().Diamond(), kPrice - 1);

    User().SetDiamond(kPrice);
    AskToContinue();
    EXPECT_EQ(User().Diamond(), 0);
    // Offline, the spending is entered in the history as a negative amount.
    EXPECT_EQ(User().Player->offlineHistory.diamondHistory, -kPrice);

    // A second defeat in the same run, at a level below the 4 reached before: there is neither
    // another continue nor a record to tell.
    CurrentRun().dungeonLevel = 3;
    Lose();
    EXPECT_FALSE(popup->continueButton->GetObject()->IsActiveSelf());
    EXPECT_FALSE(popup->recordText->GetObject()->IsActiveSelf());
    Tap(popup->quitButton);
    Answer();
    EXPECT_TRUE(Reach(State::Title));
}

TEST_F(FailureTest, OnlineTheServerDecidesAndARunWithoutARankHasTheOfflineRecord) {
    StartRun({BattleAt(1)}, Link::Online);
    ASSERT_TRUE(Reach(State::Turn));
    CurrentRun().dungeonLevel = 4;
    // The run reached 4 against a best of 9 and has no rank, so the best record is told instead.
    User().Player->gameSystem.highscoreDungeonLevel = 9;
    User().SetDiamond(kPrice);
    Lose();
    EXPECT_THAT(UIPopupStageFailure::Popup()->recordText->Text(), HasSubstr(TextHelper::Get("최고기록")));
    AskToContinue();
    ExpectRefusal();
    // The game holds the full price, yet the server refuses. The refusal must not touch the local
    // amount.
    EXPECT_EQ(User().Diamond(), kPrice);

    // From here the route answers with this fixed reply, so the continue is granted whatever the
    // account holds.
    server.CanJson(routes::kContinue.path, R"({"errorCode": 0})");
    AskToContinue();
    EXPECT_TRUE(Reach(State::Turn));
    EXPECT_EQ(User().Diamond(), 0);
    // The server has settled this purchase, so it must not appear among the offline changes as
    // well.
    EXPECT_TRUE(User().Player->offlineHistory.IsEmpty());
}

TEST_F(FailureTest, AContinueUnderATokenEndedTwoSignInsAgoSaysTheAccountSignedInElsewhere) {
    StartRun({BattleAt(1)}, Link::Online);
    User().SetDiamond(kPrice);
    Lose();
    // Two sign-ins on the same account, both newer than the one the running game uses.
    for (int elsewhere = 0; elsewhere < 2; ++elsewhere) NewClient().SignIn(DeviceAccount());

    AskToContinue();
    const auto alert = UIPopupAlertBox::Popup();
    EXPECT_TRUE(RunUntil([alert] { return alert->messageText->Text() == TextHelper::Get("토큰에러메시지"); }));
    EXPECT_FALSE(RestAPI::Instance().IsConnected);
    EXPECT_EQ(User().Diamond(), kPrice);
    Tap(alert->okButton);
    // Confirming the message ends the game; with the token gone there is no way back into the
    // popup.
    EXPECT_TRUE(App().IsQuitting());
}

TEST_F(FailureTest, TheRecordTellsTheRunsLastRankAndARestartBeginsANewRun) {
    StartRun({BattleAt(1)}, Link::Online);
    const auto popup = UIPopupStageFailure::Popup();
    User().SetMyRank(2);
    // The second pass is played in the run that the restart of the first one began.
    for (const bool isNewRecord : {true, false}) {
        ASSERT_TRUE(Reach(State::Turn));
        CurrentRun().dungeonLevel = 4;
        CurrentRun().lastRankData = RTRankResult{.rank = 7, .isNewRecord = isNewRecord};
        Lose();
        // A new record tells the rank 7 alone; otherwise the best rank, 2, stands beside it.
        EXPECT_THAT(popup->recordText->Text(), HasSubstr(isNewRecord ? TextHelper::Get("현재순위표시", 7)
                                                                     : TextHelper::Get("현재와최고순위표시", 7, 2)));
        EXPECT_EQ(popup->recordText->Text().find("NEW RECORD") != std::string::npos, isNewRecord);
        EXPECT_FALSE(popup->recordText->Overflows());

        Tap(popup->restartButton);
        Answer();
        ASSERT_TRUE(Reach(State::Moving));
        // The level was set to 4 above, so 1 shows that a new run began and the lost one was not
        // resumed.
        EXPECT_EQ(CurrentRun().dungeonLevel, 1);
        EXPECT_TRUE(User().Player->isEnteredDungeon);
        for (const auto hero : Dungeon().characters) EXPECT_EQ(hero->HP(), hero->MaxHP());
    }
}

class CompleteDungeonTest : public PopupsTest {
public:
    /// Five potions and a sword. The heroes' own weapons are worth nothing.
    static constexpr int kWorth = 5 * 10 + 20;

    /// `beforeTheBlow` may spoil the line or the disk.
    static constexpr int kBossSpotId = 49;

    // The bag is filled once the battle stands and before the foes fall, because its worth is what
    // the completed dungeon pays. The blow itself comes last, after anything that is to go wrong
    // has been prepared.
    void FellTheBoss(Link link, const std::function<void()>& beforeTheBlow = {}) {
        StartRun({BattleAt(kBossSpotId)}, link);
        ASSERT_TRUE(Reach(State::Turn, 120));
        User().AddItem(10, 5, /*isCallUpdate=*/true);
        User().AddEquipItem(101, /*isCallUpdate=*/true);
        if (beforeTheBlow) beforeTheBlow();
        KillTheFoes();
        ASSERT_TRUE(UIPopupCompleteDungeon::Popup()->IsOpen());
    }

    static void KillTheFoes() {
        for (const auto& enemy : Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam)) enemy->SelfDead();
        ASSERT_TRUE(Reach(State::Popup));
    }

    // The exit stays locked while the outcome of the donation is open, so an enabled button means
    // that it was paid, refused or put off.
    static bool IsSettled() { return UIPopupCompleteDungeon::Popup()->exitButton->interactable; }

    void ExpectPaidOnceAfterAKill() {
        server.Mend();
        // The first start may still have to send the act; the second must find nothing left to
        // pay. Paid twice, the amount would be 140 instead of 70.
        for (int start = 0; start < 2; ++start) {
            Boot(Link::Online);
            EXPECT_FALSE(User().Dungeon);
            EXPECT_EQ(User().Diamond(), kWorth);
        }
        EXPECT_EQ(ServerDiamonds(), kWorth);
    }
};

TEST_F(CompleteDungeonTest, OfflineItPaysByThePriceListAndAKillDoesNotPayAgain) {
    FellTheBoss(Link::Offline);
    // The 0.7 goes with the 70 of kWorth, a hundredth of it; where nothing is paid, the tests
    // below expect 0.0.
    EXPECT_THAT(UIPopupCompleteDungeon::Popup()->playInfoText->Text(),
                HasSubstr(TextHelper::Get("던전클리어보석획득", 2, 0.7f)));
    ExpectToIgnoreBack(UIPopupCompleteDungeon::Popup());
    // The start that follows is online, so what was earned offline must have reached the server as
    // well.
    ExpectPaidOnceAfterAKill();
}

TEST_F(CompleteDungeonTest, OnlineItShowsTheRankAndGoesHome) {
    FellTheBoss(Link::Online);
    const auto popup = UIPopupCompleteDungeon::Popup();
    Await(popup, "complete_dungeon");
    EXPECT_THAT(popup->playInfoText->Text(), HasSubstr(TextHelper::Get("던전클리어순위", 1)));
    Tap(popup->exitButton);
    ASSERT_TRUE(Reach(State::Title));
    ExpectPaidOnceAfterAKill();
}

// A refusal pays nothing. A server that keeps failing is asked again at once and at the next start under the act's
// id, and meanwhile the popup says that the diamonds will follow.
TEST_F(CompleteDungeonTest, ARefusedDonationPaysNothingAndAnUnheardOneIsPaidWhenHeard) {
    // One server refuses with an error code and one never gives a proper answer. Both show 0
    // diamonds at first; they differ in the line told and in what the next start pays.
    const struct {
        std::function<void(TestServer&)> spoil;
        const char* lineKey;
        int paid;
        const char* shotName;
    } cases[] = {
        {[](TestServer& line) { line.CanJson(routes::kDonation.path, R"({"errorCode": 2})"); }, "던전클리어보석획득", 0,
         "complete_dungeon_refused"},
        {[](TestServer& line) { line.Break(routes::kDonation.path, ServerFault::Status500); }, "던전클리어보석대기",
         kWorth, "complete_dungeon_unheard"},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.lineKey);
        fault.spoil(server);
        FellTheBoss(Link::Online);
        const auto popup = UIPopupCompleteDungeon::Popup();
        // A failing server is tried more than once before the popup gives up, hence the long
        // limit.
        ASSERT_TRUE(RunUntil(IsSettled, 60));
        Await(popup, fault.shotName);
        EXPECT_THAT(popup->playInfoText->Text(), HasSubstr(TextHelper::Get(fault.lineKey, 2, 0.0f)));
        EXPECT_EQ(User().Diamond(), 0);
        EXPECT_TRUE(User().Player->offlineHistory.IsEmpty());

        // The server is well again before the restart, so a pending act can now go through, while
        // a refused one must stay unpaid.
        server.Mend();
        Tap(popup->exitButton);
        ASSERT_TRUE(Reach(State::Title));
        App().SetPaused(true);
        Boot(Link::Online);
        EXPECT_EQ(User().Diamond(), fault.paid);
        EXPECT_EQ(ServerDiamonds(), fault.paid);
        // In both cases the act must be closed by now; one left pending would be sent again at
        // every start.
        EXPECT_FALSE(User().IsActPending(routes::kDonation.path));
        Shutdown();
    }
}

TEST_F(CompleteDungeonTest, AKillBeforeTheServerHasHeardLosesNothing) {
    // Broken before the battle, so no attempt at the donation can have succeeded when the game
    // goes down.
    server.Break(routes::kDonation.path, ServerFault::Status500);
    FellTheBoss(Link::Online);
    EXPECT_FALSE(UIPopupCompleteDungeon::Popup()->exitButton->interactable);
    Shutdown();
    ExpectPaidOnceAfterAKill();
}

// The server pays, and its answer is held until the game is killed: the next start sends the act again under its id
// and is answered from the server's receipt.
TEST_F(CompleteDungeonTest, AKillAfterTheServerHasPaidUnheardDoesNotPayAgain) {
    FellTheBoss(Link::Online, [] {
        App().Service<HeldReplies>().byPath[std::string(routes::kDonation.path)] = {.frames = 1'000'000};
    });
    // Waits until the request has arrived, so the shutdown falls after the payment and before its
    // answer.
    ASSERT_TRUE(RunUntil([this] { return !server.Forms(routes::kDonation.path).empty(); }));
    RunFrames(3);
    EXPECT_FALSE(IsSettled());
    Shutdown();
    ExpectPaidOnceAfterAKill();
    const auto forms = server.Forms(routes::kDonation.path);
    ASSERT_EQ(forms.size(), 2u);
    // The same id on both requests is what lets the server tell a repeat from a second donation.
    EXPECT_EQ(forms[0].Find(kActIdField), forms[1].Find(kActIdField));
}

// The run's end and the act that pays for its bag reach the disk together, or the act is not sent: a kill would
// otherwise end the run again at the restart, and the same bag would be paid twice.
TEST_F(CompleteDungeonTest, NoDonationIsSentWhileTheDiskRefusesTheRunsEnd) {
    StartRun({BattleAt(kBossSpotId)}, Link::Online);
    ASSERT_TRUE(Reach(State::Turn, 120));
    // A pause puts the battle on the disk.
    App().SetPaused(true);
    App().SetPaused(false);
    // The refusal begins after the battle is on the disk, so the disk keeps the state from before
    // the boss fell.
    App().Service<SaveWatch>().refusal = ENOSPC;
    for (const auto& enemy : Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam)) enemy->SelfDead();
    // The story after the boss is told, and each save that the disk refuses is told too.
    for (int waits = 0; waits < 60 && !UIPopupCompleteDungeon::Popup()->IsOpen(); ++waits) {
        // Answers an alert only when it has fully entered. The loop goes on in short waits, whose
        // results do not matter, until the completion popup opens.
        if (UIPopupAlertBox::Popup()->state == UIPopup::State::EnterEnd) Answer();
        std::ignore = Reach(State::Popup, 1);
    }
    ASSERT_TRUE(UIPopupCompleteDungeon::Popup()->IsOpen());
    RunSeconds(3);
    EXPECT_THAT(server.Forms(routes::kDonation.path), testing::IsEmpty());
    Shutdown();

    Boot(Link::Online);
    ASSERT_TRUE(Reach(State::Turn, 120)) << "the disk still holds the battle";
    KillTheFoes();
    ASSERT_TRUE(RunUntil(IsSettled, 60));
    // The boss fell twice, but only the second end reached the disk, so one donation is sent.
    EXPECT_EQ(server.Forms(routes::kDonation.path).size(), 1u);
    // Nothing was put into the bag here, so the two amounts are compared with each other and not
    // with kWorth.
    EXPECT_EQ(ServerDiamonds(), User().Diamond());
}

}  // namespace
}  // namespace game
