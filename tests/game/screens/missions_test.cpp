/*
 * Plays missions through a running battle and checks how they are drawn, decided, kept over a
 * restart and paid. One group asks the draw directly which missions fit a floor, a number of foes
 * and a deck. The others begin a turn, put a known mission into the current run and act on the
 * foes through small helpers, then read the outcome from both the run's mission and the box that
 * shows it. The helpers work on the current run and its foes, so a turn must have begun before
 * they are called.
 */
#include "game/core/system_manager.h"
#include "game/screens/missions/mission_draw.h"
#include "game/screens/missions/ui_mission_box.h"
#include "game/screens/missions/ui_mission_item.h"
#include "game/screens/missions/ui_popup_confirm_mission_reward.h"
#include "support/meta_test.h"
#include "support/run_test.h"

namespace game {
namespace {

using Attr = EnumDataBattleAttr;
using Outcome = UserDataMission::State;
using testing::ElementsAre;

using MissionDrawTest = RunTest;

TEST_F(MissionDrawTest, OffersOnlyWhatTheFloorTheDecksAndTheFoesAllow) {
    const auto offered = [](int floor, int foes) {
        Dungeon().dungeonLevel = floor;
        return MissionCandidates(Dungeon(), foes);
    };
    // Has to run before the hero is added below, since there must be no deck here. Missions 5, 7
    // and 10 are missing, and the same floor and foes offer them once the four cards are in.
    EXPECT_THAT(offered(7, 3), ElementsAre(1, 2, 3, 4, 6)) << "with no cards at all";

    const auto hero = Dungeon().characters.emplace_back(std::make_shared<UserDataCharacter>(5, BattleTeam::My));
    for (const int card : {23, 3, 16, 17}) hero->AddDeckCard(card);
    // With the same deck throughout, 10 is absent on floor 2 and present on floor 3, while on
    // floor 7 a fourth foe brings in 8 and a fifth brings in 9.
    EXPECT_THAT(offered(2, 5), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(offered(3, 1), ElementsAre(1, 2, 3, 4, 10));
    EXPECT_THAT(offered(7, 3), ElementsAre(1, 2, 3, 4, 5, 6, 7, 10));
    EXPECT_THAT(offered(7, 4), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 10));
    EXPECT_THAT(offered(7, 5), testing::Contains(9));
    // The goal can depend on the battle: rolled against 6 foes, mission 9 asks for 6.
    EXPECT_EQ(RollMission(Tables().gameDataMission[9], Dungeon(), 6)->maxClearCount, 6);
}

class MissionTest : public MetaTest {
public:
    static UIMissionBox& Box() { return *Hud().missionBox; }
    static UserDataMission& Mission() { return *CurrentRun().dungeonMission; }

    /// Puts this mission in the place of the one that was drawn.
    static void Assign(int id) {
        // The card goes in before the roll, which is handed the run and can look at its decks. The
        // banned card and the attribute are pinned after the roll, because it yields a new mission
        // and would replace them. Open comes last so that the box shows the pinned values.
        Hero().characterUserData->AddDeckCard(kLightningCard);
        CurrentRun().dungeonMission = RollMission(Tables().gameDataMission[id], CurrentRun(), std::ssize(Foes()));
        Mission().impossibleCardIds = {kSelfCard};
        Mission().useAttr = Attr::Fire;
        Box().Open();
    }

    static void Play(int cardId) {
        // Raises the used-card event directly, so the mission hears of the card without it ever
        // being in the hand or dragged.
        SystemManager::Instance().onUsedCard.Raise(Dungeon().CreateCard(cardId, Dungeon().characters[0]));
    }
    static void Wound(Ref<BattleCharacter> foe) { Strike(foe, 2); }
    static void Afflict(Ref<BattleCharacter> foe, Attr attr) {
        foe->AddBattleEffect(Tables().gameDataAttr[attr].attrEffect, 0, 1);
    }
    static void HitWeakness(Attr attr) {
        // The foe takes on the counterAttr listed for attr before it is hit, so the result does
        // not hang on the attribute it started the battle with.
        Foes()[0]->ChangeAttr(Tables().gameDataAttr[attr].counterAttr, /*isUpdateData=*/true);
        Foes()[0]->Damage({.cardDP = &Tables().gameDataCard[kAimedCard], .attackAttr = attr, .Power = 1});
    }
    static Ref<BattleCharacter> Biggest() {
        // Compares maximum health, which a wound leaves alone, so wounding and then killing the
        // Biggest reaches the same foe twice. On a tie the first foe in the list is taken, here
        // and in Smallest.
        return std::ranges::max(Foes(), {}, [](auto foe) { return foe->MaxHP(); });
    }
    static Ref<BattleCharacter> Smallest() {
        return std::ranges::min(Foes(), {}, [](auto foe) { return foe->MaxHP(); });
    }
    static Ref<BattleCharacter> Alive() {
        // Compares the health left, so a foe just killed is passed over while another still
        // stands. Two kills in a row through Alive therefore hit two different foes.
        return std::ranges::max(Foes(), {}, [](auto foe) { return foe->HP(); });
    }

    static constexpr int kLightningCard = 23;
};

using M = MissionTest;

/// `begin` leaves the mission undecided. After a restart, which begins the turn anew, one of the other two decides it.
struct KindCase {
    // Also becomes part of the test's name and of its picture's name, so it must be unique and
    // hold only letters, digits or underscores.
    const char* name;
    int missionId;
    void (*begin)();
    void (*clear)();
    void (*fail)();
};

void EndBattle() {
    // Runs the end-of-battle step directly, even while foes still stand. Missions that the turn
    // left open are settled by it: NotUseCard is cleared, and AttrCritical fails if its hits are
    // not complete.
    M::Hud().MissionEndingProcess();
}

const KindCase kKindCases[] = {
    {"OneTurnKill", 1, [] { M::Wound(M::Smallest()); },
     [] {
         M::Wound(M::Biggest());
         M::Kill(M::Biggest());
     },
     [] {
         M::Kill(M::Smallest());
         EndBattle();
     }},
    {"FirstLeaderKill", 2, [] { M::Wound(M::Smallest()); }, [] { M::Kill(M::Biggest()); },
     [] { M::Kill(M::Smallest()); }},
    {"HitToAll", 3, [] { M::Wound(M::Smallest()); }, [] { std::ranges::for_each(M::Foes(), M::Wound); },
     [] { M::Kill(M::Smallest()); }},
    {"NotUseCard", 4, [] { M::Play(M::kAimedCard); }, EndBattle, [] { M::Play(M::kSelfCard); }},
    {"AttrCritical", 5,
     [] {
         // The goal is set to two hits and the first is spent at once. After the restart a single
         // Fire hit clears the mission, which works only if the one hit still owed was kept.
         M::Mission().clearCount = M::Mission().maxClearCount = 2;
         M::HitWeakness(Attr::Fire);
     },
     [] { M::HitWeakness(Attr::Fire); },
     [] {
         M::HitWeakness(Attr::Ice);
         EndBattle();
     }},
    {"OneTurnMultiKill", 6, [] { M::Wound(M::Smallest()); },
     [] {
         M::Kill(M::Alive());
         EXPECT_THAT(M::Box().missionClearText->Text(), testing::EndsWith("(1k)"));
         M::Kill(M::Alive());
     },
     [] {
         M::Kill(M::Alive());
         // The same two kills that clear the mission within one turn are split by a new turn here,
         // and must not add up.
         M::Hud().MissionTurn();
         M::Kill(M::Alive());
         EndBattle();
     }},
    {"ChangeAttrToAll", 7, [] { M::Afflict(M::Smallest(), Attr::Fire); },
     [] { std::ranges::for_each(M::Foes(), [](auto foe) { M::Afflict(foe, Attr::Fire); }); },
     [] { M::Kill(M::Alive()); }},
    {"ElectricWave", 8,
     [] {
         // Two foes are afflicted before the restart and the third after it, so the clear depends
         // on the first two still being counted.
         M::Afflict(M::Foes()[0], Attr::Lightning);
         M::Afflict(M::Foes()[1], Attr::Lightning);
     },
     [] { M::Afflict(M::Foes()[2], Attr::Lightning); },
     [] {
         // A lightning card played in between breaks the chain: the third foe is afflicted just as
         // in the clearing case, yet the mission is still open and fails when the battle ends.
         M::Play(M::kLightningCard);
         M::Afflict(M::Foes()[2], Attr::Lightning);
         EndBattle();
     }},
};

class MissionKindTest : public MissionTest, public testing::WithParamInterface<KindCase> {};

TEST_P(MissionKindTest, SurvivesARestartAndIsThenClearedOrFailed) {
    const KindCase& kind = GetParam();
    // Five foes leave room for each case: ElectricWave needs a third foe, and OneTurnMultiKill
    // must be able to kill two with others still standing.
    BeginTurn(kSpotWithFiveFoes);
    Assign(kind.missionId);
    kind.begin();
    ASSERT_EQ(Mission().state, Outcome::None);
    const std::string goal = Box().missionClearText->Text(), reward = Box().missionRewardText->Text();
    // The pause gets the undecided mission onto the disk. Both passes below boot from there, so
    // each must find the mission as begin left it.
    App().SetPaused(true);

    // The failing pass goes first, as it expects no entry for this mission in the player's cleared
    // list, and the clearing pass adds one.
    for (const Outcome outcome : {Outcome::Failured, Outcome::Cleared}) {
        Boot();
        ASSERT_TRUE(Reach(State::Turn));
        ASSERT_FALSE(Box().isEnded());
        EXPECT_EQ(Box().missionClearText->Text(), goal);
        EXPECT_EQ(Box().missionRewardText->Text(), reward);

        const bool clears = outcome == Outcome::Cleared;
        (clears ? kind.clear : kind.fail)();
        EXPECT_EQ(Mission().state, outcome);
        EXPECT_EQ(Box().clearMark->IsActiveSelf(), clears);
        EXPECT_EQ(Box().failureMark->IsActiveSelf(), !clears);
        EXPECT_EQ(std::ranges::count(Player().clearedMissionIds, kind.missionId), clears ? 1 : 0);
        Inspect(&Box(), fmt::format("mission_{}_{}", kind.name, clears));
    }
}

// With an empty prefix, a test is told apart by its case alone, as in
// MissionKindTest.SurvivesARestartAndIsThenClearedOrFailed/HitToAll.
INSTANTIATE_TEST_SUITE_P(, MissionKindTest, testing::ValuesIn(kKindCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, ABannedCardPlayedByHandFailsItForGood) {
    BeginTurnWith({kSelfCard});
    ASSERT_FALSE(Box().isEnded()) << "the battle drew a mission";
    Assign(4);
    // Unlike Play, this drags the card from the hand to the middle of the screen, so the way from
    // the hand to the mission is covered too.
    pointer::Drag(PointOf(Held(0)), App().ScreenSize() * 0.5f);
    ASSERT_TRUE(RunUntil([] { return Mission().state == Outcome::Failured; }, 3));

    PauseAndReboot();
    EXPECT_TRUE(RunUntil([] { return Box().failureMark->IsActiveInHierarchy(); }));
    // Ending the battle is what clears mission 4 when no banned card was played, so it is the step
    // that could undo the failure.
    EndBattle();
    EXPECT_FALSE(Hud().IsMissionCleared());
}

TEST_F(MissionTest, ABattleThatSuitsNoMissionHasNone) {
    BeginTurn();
    // With no mission set, Open has to look for one. On floor 0 none fits, so the run keeps null
    // and the box hides, and the battle must still come to its normal end.
    CurrentRun().dungeonMission = nullptr;
    CurrentRun().dungeonLevel = 0;
    Box().Open();
    EXPECT_FALSE(CurrentRun().dungeonMission);
    EXPECT_FALSE(Box().GetObject()->IsActiveSelf());

    KillAll();
    EXPECT_TRUE(CollectUntil([] { return CurrentRun().dungeonClearedBattle; }));
}

TEST_F(MissionTest, ARewardIsPaidOnceEvenWhenTheGameIsKilledOverItsPopup) {
    BeginTurn(2);
    Assign(4);
    const auto prize = std::make_shared<UserDataEquipItem>(User().CreateItemId(), 306, 2);
    prize->attr = Attr::Fire;
    Mission().rewardEquipItemData = prize;
    Box().Open();
    // Counts by createId and reads the current run afresh on each call, because a reboot builds
    // the equipment anew and neither a pointer nor a reference from before would do.
    const auto copies = [&] {
        return std::ranges::count(CurrentRun().equipItems, prize->createId, [](auto piece) { return piece->createId; });
    };
    const auto isPaying = [] { return UIPopupConfirmMissionReward::Popup()->IsOpen(); };

    UIPopupAchievement::Popup()->Open();
    Inspect(Shown<UIPopupAchievement>(), "achievements_in_battle");
    EXPECT_TRUE(UIPopupAchievement::Popup()->missionItem->rewardFrame->IsActiveSelf());
    StepBack();
    EXPECT_EQ(copies(), 0);

    KillAll();
    ASSERT_TRUE(CollectUntil(isPaying));
    Inspect(Shown<UIPopupConfirmMissionReward>(), "mission_reward");
    // The piece is in the bag once the popup is open but not yet on the disk, so the reboot brings
    // the count back to 0 and the popup must come again. After it is closed and the battle is
    // cleared, a boot finds exactly one.
    EXPECT_EQ(copies(), 1);

    PauseAndReboot();
    EXPECT_EQ(copies(), 0);
    ASSERT_TRUE(CollectUntil(isPaying));
    StepBack();
    ASSERT_TRUE(CollectUntil([] { return CurrentRun().dungeonClearedBattle; }));
    Boot();
    EXPECT_EQ(copies(), 1);
    EXPECT_THAT(Player().clearedMissionIds, ElementsAre(4));
}

TEST_F(MissionTest, PaysCoinsAndItemsAndLeavesExperienceToTheClear) {
    constexpr int kLight = 2, kKey = 5, kPurse = 8;
    BeginTurn();
    const auto popup = UIPopupConfirmMissionReward::Popup();
    const int coins = User().Coin();
    // Each item takes its own way: 2 shows 25 experience and a target character, 5 is kept in the
    // bag, and neither 2 nor 8 may be found there afterwards.
    for (const int item : {kKey, kLight, kPurse}) {
        Mission().rewardItemId = item;
        Mission().rewardEquipItemData = nullptr;
        const Completion closed;
        popup->Open(&Box(), closed.Callback());
        Inspect(popup, fmt::format("mission_reward_{}", item));
        Tap(popup->closeButton);
        ASSERT_TRUE(RunUntil([&] { return closed.IsDone(); }));
        EXPECT_EQ(popup->RewardExpValue, item == kLight ? 25 : 0);
        EXPECT_EQ(static_cast<bool>(popup->RewardTargetCharacter), item == kLight);
        EXPECT_EQ(User().GetItem(item) != nullptr, item == kKey);
    }
    // Measured over the whole loop, so the three rewards together may pay no more and no less than
    // 35.
    EXPECT_EQ(User().Coin(), coins + 35);
}

}  // namespace
}  // namespace game
