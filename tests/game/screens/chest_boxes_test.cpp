/*
 * Buys chest boxes in the title room, puts them back, carries them into a run, and checks that the
 * game and the server agree. A chosen box comes out of the owned ones first and is otherwise paid
 * for in diamonds; it waits in buyChestBoxes until a run starts and then fills the run's first
 * spot. The helpers open the popup they need when it is shut, so tests read as a list of
 * purchases. The later tests have the server or the disk refuse a step, or play offline and
 * compare both sides after going online.
 */
#include <cerrno>

#include "engine/storage/save_file.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "game/screens/chest_boxes/ui_chest_box_button.h"
#include "game/screens/chest_boxes/ui_chest_box_item.h"
#include "game/screens/chest_boxes/ui_popup_buy_chest_box.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/store/trade_dialogs.h"
#include "game/screens/store/ui_popup_donation.h"
#include "game/ui/ui_number.h"
#include "support/meta_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

// Ids start at 1 because 0 marks an empty slot; Choose subtracts 1 to find a box's row.
constexpr int kWooden = 1, kArmory = 2, kRune = 3, kPilgrim = 4, kGolden = 5;

class ChestBoxTest : public MetaTest {
public:
    static Ref<UIChestBoxItem> Slot(int index) {
        if (!UIPopupBuyChestBox::Popup()->IsOpen()) Tap(Dungeon().panelPlayer->chestBoxButton);
        return Shown<UIPopupBuyChestBox>()->items.at(index);
    }

    // Taps the first free slot, whose index equals the number of boxes already chosen: with two in
    // place, that is slot 2. A list left open by the last purchase is used as it is. It stops at
    // the question, so a test can read or decline it.
    static void Choose(int boxId) {
        if (!UIPopupBuyChestBoxSelect::Popup()->IsOpen()) Tap(Slot(std::ssize(Player().buyChestBoxes)));
        TapInList(AllUnder<UIChestBoxBuyItem>(Shown<UIPopupBuyChestBoxSelect>()).at(boxId - 1));
    }

    static void Buy(int boxId) {
        Choose(boxId);
        Answer();
        RunSeconds(0.5f);
    }

    // Later slots move up after a removal, so an index holds only until the next PutBack.
    static void PutBack(int slot) {
        Tap(Slot(slot)->removeButton);
        Answer();
        RunSeconds(0.5f);
    }
};

class ChestBoxLinkTest : public ChestBoxTest, public testing::WithParamInterface<WorldTest::Link> {};

TEST_P(ChestBoxLinkTest, SlotsArePaidForEmptiedAndBecomeTheNextRunsFirstSpot) {
    // One diamond short of two armory boxes: the first takes the balance from 1999 to 999, and the
    // second is refused.
    Register(/*diamonds=*/1999, {kRune, kRune});
    // Both variants enter online first, so the offline one starts with a player that the server
    // has already handed over.
    EnterTitleRoom(Link::Online);
    App().SetPaused(true);
    EnterTitleRoom(GetParam());
    Shot("title_room");

    Buy(kRune);
    EXPECT_EQ(User().Diamond(), 1999) << "an owned box goes before diamonds";
    EXPECT_EQ(Dungeon().panelPlayer->chestBoxButton->hasNumber->NowValue(), 2);
    // Online the list stays open for the next purchase, offline it closes; Choose copes with both.
    EXPECT_EQ(UIPopupBuyChestBoxSelect::Popup()->IsOpen(), GetParam() == Link::Online);
    if (GetParam() == Link::Online) Inspect(UIPopupBuyChestBoxSelect::Popup(), "chests_select");
    Buy(kArmory);
    EXPECT_EQ(User().Diamond(), 999);
    Choose(kArmory);
    EXPECT_EQ(AlertText(), TextHelper::Get("보석부족안내"));
    Answer();
    Choose(kPilgrim);
    Inspect(Shown<UIPopupAlertBox>(), "chests_question");
    Answer(/*yes=*/false);
    // The declined pilgrim box took no slot, so this is the third box and the slots are full. It
    // costs no diamonds.
    Buy(kWooden);
    EXPECT_FALSE(UIPopupBuyChestBoxSelect::Popup()->IsOpen()) << "there is no slot for a fourth";

    // A returned box goes to the owned ones, not back into diamonds: the armory box joins the rune
    // box there and the balance stays 999. The wooden box moves up from slot 2 to slot 1.
    PutBack(1);
    EXPECT_EQ(User().Diamond(), 999);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(kRune, kArmory));
    EXPECT_THAT((std::array{Slot(0)->boxId, Slot(1)->boxId, Slot(2)->boxId}), ElementsAre(kRune, kWooden, 0));
    Inspect(UIPopupBuyChestBox::Popup(), "chests_slots");
    StepBack();
    EXPECT_EQ(Dungeon().panelPlayer->rootBuyChestBoxes->ChildCount(), 2);

    StartRun();
    ASSERT_TRUE(Reach(State::MenuSelect));
    EXPECT_THAT(CurrentRun().GetPlayingBattleSpot()->customDatas, ElementsAre(kRune, kWooden));
    EXPECT_THAT(Player().buyChestBoxes, IsEmpty());

    // During a run the popup lists all five kinds only to be looked at, so a tap on one must raise
    // no question.
    UIPopupBuyChestBox::Popup()->Open();
    const auto offers = AllUnder<UIChestBoxBuyItem>(Shown<UIPopupBuyChestBox>());
    ASSERT_EQ(offers.size(), 5u);
    pointer::Tap(offers[0]);
    EXPECT_FALSE(UIPopupAlertBox::Popup()->IsOpen());
    Inspect(UIPopupBuyChestBox::Popup(), "chests_in_run");

    PauseAndReboot(Link::Online);
    EXPECT_THAT(Player().buyChestBoxes, IsEmpty()) << "the server has used them up too";
}

INSTANTIATE_TEST_SUITE_P(, ChestBoxLinkTest, testing::Values(WorldTest::Link::Online, WorldTest::Link::Offline));

TEST_F(ChestBoxTest, AnyRefusalIsSaidAndFreesTheBackButton) {
    Register(/*diamonds=*/5000);
    EnterTitleRoom(Link::Online);
    // This box is free, so the balance has to be exactly 5000 at the end if no refused step
    // charged or repaid anything.
    Buy(kWooden);
    for (const char* refusal : {R"({"errorCode": 1005})", R"({"errorCode": 8000})"}) {
        server.CanJson(routes::kBuyChestBox.path, refusal, 1);
        Buy(kGolden);
        EXPECT_EQ(AlertText(), TextHelper::Get("보물상자구입실패"));
        Answer();
        // Both steps back have to work after a refusal, or the state would not be Title again
        // below.
        StepBack();

        server.CanJson(routes::kCancelChestBox.path, refusal, 1);
        PutBack(0);
        EXPECT_EQ(AlertText(), TextHelper::Get("보물상자환불실패"));
        Answer();
        StepBack();
        EXPECT_EQ(Dungeon().state(), State::Title);
    }
    EXPECT_EQ(User().Diamond(), 5000);
    EXPECT_THAT(Player().buyChestBoxes, ElementsAre(kWooden));
}

// Boxes that the server gave out to a run that the disk does not hold would be lost with it.
TEST_F(ChestBoxTest, BoughtBoxesWaitForARunThatTheDiskTakes) {
    Register(/*diamonds=*/5000);
    EnterTitleRoom(Link::Online);
    Buy(kWooden);
    while (Dungeon().state() == State::Popup) StepBack();
    // Every save now fails as on a full disk, so the new run cannot be stored.
    App().Service<SaveWatch>().refusal = ENOSPC;
    StartRun();
    ASSERT_TRUE(RunUntil([] { return AlertText() == UserDataManager::RefusedSaveText(); }));
    Answer();
    EXPECT_TRUE(server.Forms(routes::kUseChestBoxes.path).empty());
    EXPECT_THAT(Player().buyChestBoxes, ElementsAre(kWooden));

    // Lifted before the pause, so that the game can save again on its way to the restart.
    App().Service<SaveWatch>().refusal = 0;
    PauseAndReboot(Link::Online);
    EXPECT_THAT(Player().buyChestBoxes, ElementsAre(kWooden)) << "the server still holds it for a run";
}

TEST_F(ChestBoxTest, AfterAnOfflineSpreeTheServerAgreesWithTheGame) {
    Register(/*diamonds=*/6000, {kRune});
    EnterTitleRoom(Link::Online);
    Buy(kPilgrim);
    App().SetPaused(true);

    EnterTitleRoom(Link::Offline);
    // Marked complete directly, so that the rewards can be claimed without playing for them.
    for (const int id : {1, 4}) Progress(id).isCompleted = true;
    for (const int id : {1, 4}) TapInList(AchievementRow(id)->completeButton);
    StepBack();
    // The slots go from pilgrim, golden, armory to golden, armory and then to golden alone. The
    // last purchase takes back the armory box just returned, which costs no diamonds a second
    // time.
    Buy(kGolden);
    Buy(kArmory);
    PutBack(0);
    PutBack(1);
    Buy(kArmory);
    StepBack();

    StartRun();
    ASSERT_TRUE(Reach(State::MenuSelect));
    const int beforeDonating = User().Diamond();
    const auto weapon = User().AddEquipItem(306, /*isCallUpdate=*/true);
    UIPopupDonation::Popup()->Open();
    Tap(*std::ranges::find(Dungeon().myItems, weapon->createId, [](auto cell) { return cell->CreateId(); }));
    Tap(Shown<UIPopupConfirmTradeItem>()->tradeButton);
    Tap(UIPopupDonation::Popup()->tradeButton);
    Answer();
    ASSERT_TRUE(RunUntil([&] { return User().Diamond() > beforeDonating; }));
    RunSeconds(2);
    // An alert may or may not appear here, so it is answered only if it is open.
    if (UIPopupAlertBox::Popup()->IsOpen()) Answer();
    StepBack();

    const int beforeContinuing = User().Diamond();
    // The next spot is swapped for a battle, because the party must fall in one to be offered the
    // continue that costs diamonds.
    CurrentRun().playingBattleSpots.at(1) = std::make_shared<UserDataBattleSpot>(BattleAt(2));
    Dungeon().ClearAndMove();
    ASSERT_TRUE(Reach(State::Turn));
    for (const auto hero : Dungeon().characters) hero->Damage({.Power = 99999, .deadId = 1});
    Tap(Shown<UIPopupStageFailure>()->continueButton);
    if (RunUntil([] { return UIPopupAlertBox::Popup()->IsOpen(); }, 1)) Answer();
    ASSERT_TRUE(RunUntil([&] { return User().Diamond() < beforeContinuing; }));
    RunSeconds(3);

    // A copy by value, so the restart cannot change what the game believed while offline.
    const UserDataPlayer offline = Player();
    PauseAndReboot(Link::Online);
    EXPECT_TRUE(Player().offlineHistory.IsEmpty());
    const UserDataPlayer online = Player();
    // A separate client signs in to the same account and so reads the server's own figures, not
    // the game's.
    const ServerDataPlayer held = NewClient().SignIn(DeviceAccount());
    for (const UserDataPlayer* player : {&offline, &online}) {
        EXPECT_EQ(player->diamondPoint, held.diamondPoint);
        // Owned boxes may come in another order on the two sides, but the chosen ones have to
        // match slot by slot.
        EXPECT_THAT(player->hasChestBoxes, UnorderedElementsAreArray(*held.hasChestBoxes));
        EXPECT_EQ(player->buyChestBoxes, held.buyChestBoxes);
    }
}

}  // namespace
}  // namespace game
