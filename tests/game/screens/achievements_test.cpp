/*
 * Plays achievements through from progress to payment. Game events and won battles raise the
 * records, whose links form chains; a completed record can be claimed once, online from the server
 * or offline against a history that is settled at the next online start. Tests switch between the
 * two by pausing, which saves, and entering the title room again with the other link. Balances are
 * checked in the game and, where double payment is possible, also by a second client that signs in
 * to the same account.
 */
#include "engine/data/json.h"
#include "engine/net/web_request.h"
#include "engine/storage/save_file.h"
#include "engine/ui/label.h"
#include "game/core/system_manager.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/ui/ui_number.h"
#include "support/meta_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// Ids of rows in the achievement table, not positions in the player's list.
constexpr int kAllCards = 3, kAllMissions = 4, kFirstHeroAce = 5, kSecondHeroAce = 6, kAllWeapons = 8, kAllStones = 9,
              kUpgrade = 10, kSameOption = 11, kAllIce = 12, kPerfect = 13, kManyPerfect = 14, kOneDevil = 15,
              kThreeDevils = 16;

class AchievementTest : public MetaTest {
public:
    // Keeps the order of the player's records, which the ElementsAre checks below rely on.
    static std::vector<int> Completed() {
        std::vector<int> ids;
        for (const auto& record : Player().achievements) {
            if (record->isCompleted) ids.push_back(record->id);
        }
        return ids;
    }

    // Gives the weapon at each position to the hero at the same position, so the list must not be
    // longer than the party. The stats are recomputed last, once the weapon and its attribute are
    // in place.
    static void Arm(const std::vector<int>& weaponIds, EnumDataBattleAttr attr) {
        for (size_t i = 0; i < weaponIds.size(); ++i) {
            const auto weapon = User().AddEquipItem(weaponIds[i], /*isCallUpdate=*/true);
            weapon->attr = attr;
            Dungeon().characters[i]->SetEquipItem(0, weapon);
            Dungeon().characters[i]->StatUpdate();
        }
    }

    // Sets the flags directly without meeting any goal, so the event has to be raised by hand for
    // the menu badge to follow.
    static void CompleteAll() {
        for (const auto& record : Player().achievements) record->isCompleted = true;
        SystemManager::Instance().onUpdateAchivevment.Raise();
    }

    // The short run after the tap gives the claim time to be answered before the caller looks at
    // the balance.
    static void Claim(int id) {
        TapInList(AchievementRow(id)->completeButton);
        RunSeconds(0.2f);
    }
};

TEST_F(AchievementTest, ACollectionCompletesWithItsLastPiece) {
    BeginTurn();
    SystemManager& hub = SystemManager::Instance();
    // Collects each piece twice and checks before each new one that the goal is still open. With
    // three pieces, four events have gone by at the last check, so a goal that counted duplicates
    // would already be complete.
    const auto completesWithLast = [](int id, const std::vector<int>& pieces, const std::function<void(int)>& collect) {
        for (const int piece : pieces) {
            EXPECT_FALSE(Progress(id).isCompleted) << id << " before " << piece;
            collect(piece);
            collect(piece);
        }
        EXPECT_TRUE(Progress(id).isCompleted) << id;
    };
    // Returns ids from first upwards in table order, at most the given number, which lets the card
    // goal be met with exactly 27 cards and then passed with the 28th.
    const auto idsOf = [](const auto& table, int first, size_t most = 1000) {
        std::vector<int> ids;
        for (const auto& row : table) {
            if (row.id >= first && ids.size() < most) ids.push_back(row.id);
        }
        return ids;
    };
    const auto find = [](int id) { User().AddEquipItem(id, /*isCallUpdate=*/true); };

    // The turn has already begun and may have recorded cards, which would complete the goal before
    // its last piece.
    Player().gameSystem.gettedCardIds.clear();
    completesWithLast(kAllCards, idsOf(Tables().gameDataCard, 1, 27),
                      [&](int id) { hub.onGetCard.Raise(Dungeon().CreateCard(id, &Hero())); });
    // Every start recounts a collection, so the play counts on past completion as well.
    hub.onGetCard.Raise(Dungeon().CreateCard(idsOf(Tables().gameDataCard, 1, 28).back(), &Hero()));
    EXPECT_EQ(Progress(kAllCards).clearedCount, static_cast<int>(Player().gameSystem.gettedCardIds.size()));
    completesWithLast(kAllMissions, idsOf(Tables().gameDataMission, 1), [&](int id) {
        User().ClearMission(id);
        hub.onMissionClear.Raise(id);
    });
    completesWithLast(kAllWeapons, idsOf(Tables().gameDataEqiupItem, 101), find);
    completesWithLast(kAllStones, idsOf(Tables().gameDataVornStone, 10006), find);
    // The same weapon id is reported at levels 2, 3 and 4, so it is the distinct levels that
    // complete the goal.
    completesWithLast(kUpgrade, {2, 3, 4}, [&](int level) {
        hub.onEquipItemUpgrade.Raise(std::make_shared<UserDataEquipItem>(0, 101, level));
    });
}

TEST_F(AchievementTest, AWinCountsOnceAndOnlyForTheGoalsThatItMeets) {
    BeginTurn();
    Arm({206, 103, 306}, EnumDataBattleAttr::Ice);
    for (const auto hero : Dungeon().characters) hero->SetHP(hero->MaxHP());
    // One win short, so that the coming battle completes it if the win counts exactly once.
    Progress(kFirstHeroAce).clearedCount = 4;
    // Pausing writes the save, and the later Boot comes back to this point: the count of 4 is kept
    // and the completions of the first battle are gone.
    App().SetPaused(true);
    App().SetPaused(false);

    KillAll();
    EXPECT_THAT(Completed(), ElementsAre(kFirstHeroAce, kSameOption, kAllIce, kPerfect));
    EXPECT_EQ(Progress(kManyPerfect).clearedCount, 1);
    // Counts do not go below 0, so a sum of 0 means that neither goal moved.
    EXPECT_EQ(Progress(kSecondHeroAce).clearedCount + Progress(kOneDevil).clearedCount, 0);
    EXPECT_TRUE(MenuBox<SystemMenuBoxAchievement>()->noticeMark->IsActiveSelf());
    RunSeconds(2);
    Shot("achievement_alarms");

    Boot();
    Arm({207, 107, 307}, EnumDataBattleAttr::None);
    // The second battle misses the earlier goals on purpose: the attribute None rules out all ice,
    // 1 HP rules out a perfect win, and the kill by hero 1 spoils the first hero's ace.
    Dungeon().characters[2]->SetHP(1);
    Strike(Foes()[0], 99999, /*heroIndex=*/1);
    KillAll();
    EXPECT_THAT(Completed(), ElementsAre(kThreeDevils)) << "a later link does not wait for an earlier one";
    EXPECT_EQ(Progress(kOneDevil).clearedCount, 1);
    EXPECT_EQ(Progress(kFirstHeroAce).clearedCount, 4);
}

TEST_F(AchievementTest, ProgressIsAnnouncedOnlyForTheFirstOpenLinkOfAChain) {
    BeginTurn();
    const auto alarms = TutorialManager::Instance().situationAlramPanel;
    // Counts shown and queued boxes together, because an alarm raised while others are on screen
    // may only wait in the queue.
    const auto count = [&] { return alarms->boxes.size() + alarms->reservedBoxes.size(); };
    const auto chain = SystemManager::Instance().GetAchievements(2);
    const size_t before = count();
    chain.at(1)->NoticeProgress();
    EXPECT_EQ(count(), before);
    // Closes the link ahead, which makes the next one the first open link and lets its progress be
    // announced.
    Progress(kPerfect).isCompleted = true;
    chain.at(1)->NoticeProgress();
    EXPECT_EQ(count(), before + 1);
}

TEST_F(AchievementTest, EveryRewardIsClaimedOnceOnlineAndOfflineAlike) {
    Register();
    EnterTitleRoom(Link::Online);
    Inspect(AchievementRow(1)->GetComponentInParent<UIPopupAchievement>(), "achievements_open");
    StepBack();

    int diamonds = 0;
    // Starts from the boxes already owned, since rewards are added to them.
    std::vector<int> boxes = Player().hasChestBoxes;
    for (const Link link : {Link::Online, Link::Offline}) {
        CompleteAll();
        for (const GameDataAchievement& row : Tables().gameDataAchievement) {
            // Splits the claims by id: even ones are made online, odd ones offline.
            if ((row.id % 2 == 0) != (link == Link::Online)) continue;
            Claim(row.id);
            // Taps the claimed button again; a second payment would show in the balance below.
            pointer::Tap(AchievementRow(row.id)->completeButton);
            EXPECT_FALSE(AchievementRow(row.id)->completeButton->interactable);
            // One unit of a diamond reward is 100 points, so a value of 5 pays 500.
            if (row.reward.kind == EnumDataSystemMoney::Diamond) diamonds += row.reward.value[0] * 100;
            if (row.reward.kind == EnumDataSystemMoney::ChestBox)
                std::ranges::copy(row.reward.value, back_inserter(boxes));
        }
        EXPECT_EQ(User().Diamond(), diamonds);
        // After the online pass the odd ids are still waiting, so the badge stays; the offline
        // pass leaves none.
        EXPECT_EQ(MenuBox<SystemMenuBoxAchievement>()->noticeMark->IsActiveSelf(), link == Link::Online);
        if (link == Link::Online) Inspect(UIPopupAchievement::Popup(), "achievements_claimed");
        App().SetPaused(true);
        EnterTitleRoom(link == Link::Online ? Link::Offline : Link::Online);
    }

    EXPECT_EQ(ClaimableAchievementCount(), 0);
    EXPECT_EQ(User().Diamond(), diamonds);
    EXPECT_THAT(Player().hasChestBoxes, UnorderedElementsAreArray(boxes));
    // Reads the balance from the server itself, which shows that the offline claims were handed in
    // and paid.
    EXPECT_EQ(NewClient().SignIn(DeviceAccount()).diamondPoint, diamonds);
}

TEST_F(AchievementTest, ADiamondRewardOfSeveralValuesPaysTheirSumOfflineAsOnline) {
    Register();
    EnterTitleRoom(Link::Online);
    std::vector<GameDataAchievement> rows;
    // Iterates by value, because the rows are changed for the server and the game's own table must
    // stay as it is.
    for (GameDataAchievement row : Tables().gameDataAchievement) {
        if (row.id == 1 || row.id == kPerfect) row.reward = {EnumDataSystemMoney::Diamond, {1, 2}};
        rows.push_back(std::move(row));
    }
    server->SetTable("GameDataAchievement", engine::WriteJson(engine::ToValue(rows)));

    // The game started with the old table, so it has to enter again to work with the changed one.
    App().SetPaused(true);
    EnterTitleRoom(Link::Online);
    CompleteAll();
    Claim(1);
    // Both values count: (1 + 2) * 100 makes 300, where the first alone would give 100.
    EXPECT_EQ(User().Diamond(), 300);
    App().SetPaused(true);
    EnterTitleRoom(Link::Offline);
    Claim(kPerfect);
    EXPECT_EQ(User().Diamond(), 600);
    // The offline payment is also entered here as owed by the server. The next online start
    // settles it, so the balance stays at 600 instead of falling back to 300 or rising to 900.
    EXPECT_EQ(Player().offlineHistory.diamondHistory, 300);

    App().SetPaused(true);
    EnterTitleRoom(Link::Online);
    EXPECT_EQ(User().Diamond(), 600);
}

TEST_F(AchievementTest, ARefusedClaimCanBeRepeatedAndOneMadeElsewherePaysNothing) {
    Register();
    // Claims through a client of its own, so the server has paid 500 before the game starts and
    // the game must learn it there.
    Me().Post(routes::kClearAchievement, RTClearAchievementRequest{1});
    EnterTitleRoom(Link::Online);
    CompleteAll();
    EXPECT_TRUE(Progress(1).isConfirm) << "the server said at the start that it had paid";
    EXPECT_EQ(User().Diamond(), 500);

    // Paid elsewhere since the start.
    server.CanJson(routes::kClearAchievement.path, R"({"errorCode": 3001})", 1);
    Claim(kUpgrade);
    EXPECT_EQ(AlertText(), TextHelper::Get("이미완료한업적"));
    Answer();
    // An answer that the achievement was already paid closes the row like a success but adds
    // nothing.
    EXPECT_TRUE(Progress(kUpgrade).isConfirm);
    EXPECT_EQ(User().Diamond(), 500);

    server.CanJson(routes::kClearAchievement.path, R"({"errorCode": 2})", 1);
    Claim(kPerfect);
    EXPECT_FALSE(Progress(kPerfect).isConfirm);
    // The prepared refusal was good for one request, so this claim reaches the real server and
    // pays 300 on top of the 500.
    Claim(kPerfect);
    EXPECT_EQ(User().Diamond(), 800);
}

TEST_F(AchievementTest, ARewardThatTheServerHasPaidShowsAsPaidWithNoBadge) {
    Register();
    EnterTitleRoom(Link::Online);
    Progress(1).isCompleted = true;
    // Saves the achievement as completed but unclaimed, before the server is told of the claim;
    // the next start has to reconcile the two.
    App().SetPaused(true);
    // Claimed on another device, or by this one before a kill took the claim's save.
    Me().Post(routes::kClearAchievement, RTClearAchievementRequest{1});

    EnterTitleRoom(Link::Online);
    EXPECT_FALSE(MenuBox<SystemMenuBoxAchievement>()->noticeMark->IsActiveSelf());
    const auto row = AchievementRow(1);
    EXPECT_FALSE(row->completeButton->interactable);
    EXPECT_EQ(row->completeButton->GetComponentInChildren<Label>()->Text(), TextHelper::Get("완료"));
    StepBack();

    // One paid since the start loses its badge once the server says so.
    Progress(kPerfect).isCompleted = true;
    // The flag was set by hand, so the badge learns of it only through this event. The assertion
    // after it makes sure there is a badge to lose.
    SystemManager::Instance().onUpdateAchivevment.Raise();
    ASSERT_TRUE(MenuBox<SystemMenuBoxAchievement>()->noticeMark->IsActiveSelf());
    server.CanJson(routes::kClearAchievement.path, R"({"errorCode": 3001})", 1);
    Claim(kPerfect);
    Answer();
    EXPECT_FALSE(MenuBox<SystemMenuBoxAchievement>()->noticeMark->IsActiveSelf());
    EXPECT_EQ(ClaimableAchievementCount(), 0);
}

// The server pays the claim each time it hears it, and its answers are held past the game's patience: the claim is
// not taken for refused, nor asked again as a new one, and the next start settles it under its id.
TEST_F(AchievementTest, AClaimWhoseWordIsLostStaysClosedUntilTheNextStartSettlesIt) {
    // One second of patience runs out long before the million frames for which the reply is held,
    // so the claim is sure to time out.
    options.settings.Set("requestTimeoutSeconds", 1);
    Register();
    EnterTitleRoom(Link::Online);
    CompleteAll();
    App().Service<HeldReplies>().byPath[std::string(routes::kClearAchievement.path)] = {.frames = 1'000'000};
    Claim(1);
    EXPECT_TRUE(
        RunUntil([] { return UIPopupAlertBox::Popup()->messageText->Text() == TextHelper::Get("서버응답대기"); }));
    Answer();
    StepBack();
    EXPECT_FALSE(AchievementRow(1)->completeButton->interactable) << "the claim could be made again";
    EXPECT_FALSE(Progress(1).isConfirm);

    // Saves the claim while it is still undecided, so that the next start can ask about it under
    // the same id.
    App().SetPaused(true);
    Boot(Link::Online);
    EXPECT_TRUE(Progress(1).isConfirm);
    EXPECT_EQ(User().Diamond(), 500);
    EXPECT_EQ(NewClient().SignIn(DeviceAccount()).diamondPoint, 500) << "paid otherwise than once";
}

TEST_F(AchievementTest, AnAchievementClaimedOnTwoDevicesIsPaidOnceAndTheRestOfTheOfflinePlayStill) {
    Register();
    EnterTitleRoom(Link::Online);
    CompleteAll();
    App().SetPaused(true);
    // Taken after the pause has saved, with the achievements completed and none claimed.
    const std::string older = SaveFile().RawBytes();
    App().SetPaused(false);
    Claim(1);
    EXPECT_EQ(User().Diamond(), 500);
    App().SetPaused(true);

    // The other device, with the save from before the claim.
    ASSERT_TRUE(SaveFile().ReplaceRawBytes(older));
    EnterTitleRoom(Link::Offline);
    Claim(1);
    EXPECT_EQ(User().Diamond(), 500);
    // Play that earns diamonds offline has to raise the balance and the history together, because
    // the history is what the next online start settles.
    User().SetDiamond(User().Diamond() + 200);
    Player().offlineHistory.diamondHistory += 200;
    App().SetPaused(true);

    EnterTitleRoom(Link::Online);
    // The server already holds 500 for the claim and accepts only the 200 from play. Adding the
    // whole offline balance would give 1200.
    EXPECT_EQ(User().Diamond(), 700);
    EXPECT_TRUE(Player().offlineHistory.IsEmpty());
    App().SetPaused(true);
    // A second start shows that the settled history is not handed in again, which would make 900.
    EnterTitleRoom(Link::Online);
    EXPECT_EQ(User().Diamond(), 700);
    EXPECT_EQ(NewClient().SignIn(DeviceAccount()).diamondPoint, 700);
}

}  // namespace
}  // namespace game
