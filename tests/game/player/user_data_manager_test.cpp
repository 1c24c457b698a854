/*
 * Checks what reaches the save file and what comes back from it: whole runs, held runs, damaged or
 * unwritable files, and the end of a run. Most tests change the records in memory, save, start the
 * game again from disk and compare, so a value that was not stored is lost on the way. The states
 * given to the dungeon controller matter, because without them the run is not written while the
 * player is. The last tests cover the high score and the events raised on changes.
 */
#include <fstream>

#include "engine/data/json.h"
#include "engine/storage/save_file.h"
#include "game/core/system_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "support/run_test.h"

namespace game {
namespace {

using testing::ElementsAre;

class UserDataManagerTest : public RunTest {
public:
    /// Past the guided battle.
    UserDataManagerTest() { Player().clearedTutorialCodes.push_back(TutorialCode::CheckFirstBattle); }

    /// A dungeon controller that does nothing but hold these states.
    static void SetDungeonStates(std::vector<DungeonState> states) {
        DungeonManager::Instance().SetEnabled(false);
        DungeonManager::Instance().stateStack = std::move(states);
    }

    // Stands for closing and reopening the game: the records are built anew and loaded from disk,
    // so pointers taken from them earlier must not be used afterwards.
    void StartAgain() {
        Restart();
        UserData().Initialize();
    }

    std::vector<std::filesystem::path> SavesSetAside() const {
        std::vector<std::filesystem::path> files;
        for (const auto& file : std::filesystem::directory_iterator(dataFolder.Path())) {
            // Looks for the word in the whole path, so the data folder's own path must not contain
            // it, or all files would count.
            if (file.path().string().find("unreadable") != std::string::npos) files.push_back(file.path());
        }
        return files;
    }
};

TEST_F(UserDataManagerTest, ARunComesBackWholeAndStillLinkedUp) {
    const auto hero = Dungeon().characters.emplace_back(std::make_shared<UserDataCharacter>(5, BattleTeam::My));
    Wear(*hero, 0, 101)->attr = EnumDataBattleAttr::Ice;
    hero->StatUpdate();
    hero->GetCard(true);
    hero->TimeUpdate(0.1f);
    hero->battleEffects.push_back(std::make_shared<UserDataBattleEffect>(UserDataBattleEffect{17, 2.7f}));
    UserData().AddItem(5, 2, false);
    Dungeon().dungeonMission = std::make_shared<UserDataMission>(3, 1);
    // Creates a store list that is present but empty, which must come back different from no list
    // at all.
    Dungeon().dungeonStoreItems.emplace();
    Dungeon().lastRankData = RTRankResult{.rank = 4};
    // Larger than 2^53, so its last digits would be lost if the number passed through a double on
    // its way to disk or back.
    Player().registeredTicks = 638'999'999'999'999'999;
    SetDungeonStates({DungeonState::Turn, DungeonState::Popup});
    EXPECT_TRUE(UserData().SaveLocalData());
    // Taken after the save, so that anything saving itself writes into the records is part of the
    // comparison.
    const auto run = WriteJson(ToValue(Dungeon()));
    const auto player = WriteJson(ToValue(Player()));

    StartAgain();
    EXPECT_FALSE(UserData().IsFirstGame);
    EXPECT_EQ(WriteJson(ToValue(Dungeon())), run);
    EXPECT_EQ(WriteJson(ToValue(Player())), player);
    EXPECT_EQ(Player().registeredTicks, 638'999'999'999'999'999);
    // Of the stacked states the bottom one is restored, not the popup that lay over it.
    EXPECT_EQ(Dungeon().dungeonState, DungeonState::Turn);
    EXPECT_TRUE(Dungeon().dungeonStoreItems) << "a store that has nothing left is not stocked again";

    // The weapon is changed through the manager and read through the hero, which fails if loading
    // leaves the two with separate copies.
    UserData().GetEquipItem(Dungeon().characters[0]->equipItemCreateIds[0])->attr = EnumDataBattleAttr::Fire;
    EXPECT_EQ(Dungeon().characters[0]->GetWeaponAttr(), EnumDataBattleAttr::Fire);
}

// Held back with the run, the player record keeps what it held when the run was last stored, but for its settings. The
// flows hold it: during set-up, while rewards are collected and while the world is taken apart; the states alone
// hold nothing.
TEST_F(UserDataManagerTest, TheStoredRunIsLeftAloneWhileAFlowHoldsItAndThePlayerWithIt) {
    // Stores a run with 10 coins, the amount that must survive each of the cases below.
    SetDungeonStates({DungeonState::Clear});
    UserData().SetCoin(10);
    EXPECT_TRUE(UserData().SaveLocalData());

    using enum DungeonState;
    // Raised in each case, so that a stored amount shows which save it came from. The first case
    // is not held and stores 1; the other three set 2, 3 and 4, and 1 must come back each time.
    int diamonds = 0;
    int storedDiamonds = 0;
    const std::vector<std::pair<std::vector<DungeonState>, bool>> cases{
        {{}, false}, {{Init}, true}, {{Clear, FarmingItem, Popup}, true}, {{Clear, Ending}, true}};
    for (const auto& [states, isHeldBack] : cases) {
        SCOPED_TRACE(states.empty() ? "before the world boots" : EnumName(states.back()));
        SetDungeonStates(states);
        // The hold lasts as long as this variable, so it has to live through the save and the
        // restart. A default RunHold holds nothing.
        const RunHold hold = isHeldBack ? UserData().HoldRun() : RunHold{};
        UserData().SetCoin(99);
        UserData().SetDiamond(++diamonds);
        Player().gameSystem.totalGetCardCount = diamonds;
        Player().graphicQuality = Quality::Low;
        EXPECT_TRUE(UserData().SaveLocalData());
        if (!isHeldBack) storedDiamonds = diamonds;
        StartAgain();
        // Even the case without a hold leaves the coins at 10: with no dungeon states the run is
        // not stored, though the player is.
        EXPECT_EQ(UserData().Coin(), 10);
        EXPECT_EQ(UserData().Diamond(), storedDiamonds);
        EXPECT_EQ(Player().gameSystem.totalGetCardCount, storedDiamonds);
        EXPECT_EQ(Player().graphicQuality, Quality::Low);
        Player().graphicQuality = Quality::High;
    }
}

// As the guided run holds itself until its battle is won: the disk, which had no player yet, gets the one that the run
// found, with the settings of the moment.
TEST_F(UserDataManagerTest, AHoldFromNowKeepsThePlayerAsTheHoldFoundItUntilItIsLetGo) {
    SetDungeonStates({DungeonState::Battle});
    RunHold hold = UserData().HoldRunFromNow();
    Player().gameSystem.totalGetCardCount = 3;
    Player().graphicQuality = Quality::Low;
    EXPECT_TRUE(UserData().SaveLocalData());
    // No run was stored before the hold, so none may appear on disk; the player record alone makes
    // this no first game.
    EXPECT_FALSE(SaveFile().KeyExists("UserDataDungeon"));
    StartAgain();
    EXPECT_FALSE(UserData().IsFirstGame);
    EXPECT_EQ(Player().gameSystem.totalGetCardCount, 0);
    EXPECT_EQ(Player().graphicQuality, Quality::Low);
    EXPECT_FALSE(UserData().Dungeon);

    SetDungeonStates({DungeonState::MenuSelect});
    UserData().EnterDungeon();
    // Taken before the count changes, so the 3 would be kept from the disk if the hold were not
    // released ahead of the save.
    hold = UserData().HoldRunFromNow();
    Player().gameSystem.totalGetCardCount = 3;
    hold.Release();
    EXPECT_TRUE(UserData().SaveLocalData());
    StartAgain();
    EXPECT_EQ(Player().gameSystem.totalGetCardCount, 3);
    EXPECT_TRUE(UserData().Dungeon);
}

TEST_F(UserDataManagerTest, PausingSavesOnlyOnceTheWorldHasBooted) {
    App().SetPaused(true);
    EXPECT_FALSE(SaveFile().Exists());
    // Lifted again so that the next call is a real change from running to paused.
    App().SetPaused(false);
    UserData().isPauseAndSave = true;
    App().SetPaused(true);
    EXPECT_TRUE(SaveFile().KeyExists("UserDataPlayer"));
}

TEST_F(UserDataManagerTest, ARunThatIsMissingOrUnreadableIsDroppedAndThePlayerKept) {
    UserData().SetDiamond(1299);
    EXPECT_TRUE(UserData().SaveLocalData());
    for (const bool isUnreadable : {false, true}) {
        // The first pass meets a save without a run, the second one whose coin is text where a
        // number belongs. Only the second has something to set aside.
        if (isUnreadable) SaveFile().Save("UserDataDungeon", ParseJson(R"({"coin": "many"})"));
        StartAgain();
        EXPECT_EQ(UserData().Dungeon, nullptr);
        EXPECT_FALSE(Player().isEnteredDungeon);
        // A main diamond is 100 points and the remainder is dropped: 1299 gives 12.
        EXPECT_EQ(UserData().MainDiamond(), 12);
        EXPECT_EQ(SavesSetAside().size(), isUnreadable ? 1u : 0u);
    }

    SetDungeonStates({DungeonState::Battle});
    UserData().EnterDungeon();
    EXPECT_TRUE(UserData().SaveLocalData());
    // Still one file after a new run was saved, and its content below is the rejected record, so
    // the new run went to the regular save.
    ASSERT_EQ(SavesSetAside().size(), 1u);
    const auto kept = SaveFile({.file = SavesSetAside()[0], .password = App().Setting("accessKey")});
    EXPECT_EQ(WriteJson(kept.Load("UserDataDungeon").value()), R"({"coin":"many"})") << "a new run overwrites nothing";
}

TEST_F(UserDataManagerTest, ADamagedFileIsSetAsideAndNeverOverwritten) {
    std::ofstream(SaveFile().Path()) << "not a save";
    StartAgain();
    EXPECT_TRUE(UserData().IsFirstGame);
    EXPECT_THAT(Player().partyCharacterIds, ElementsAre(5, 1, 6));
    EXPECT_TRUE(UserData().SaveLocalData());
    EXPECT_TRUE(SaveFile().KeyExists("UserDataPlayer"));
    ASSERT_EQ(SavesSetAside().size(), 1u);
    // Ten bytes is the length of the text written above, so the damaged file was moved aside
    // without being rewritten.
    EXPECT_EQ(std::filesystem::file_size(SavesSetAside()[0]), 10u);

    // Damage that appears after loading is met first by the save. It must set the file aside
    // before writing, under a name that does not replace the first one.
    std::ofstream(SaveFile().Path()) << "damaged again, this time in the middle of a game";
    UserData().SetDiamond(500);
    EXPECT_TRUE(UserData().SaveLocalData());
    StartAgain();
    EXPECT_EQ(UserData().Diamond(), 500);
    EXPECT_EQ(SavesSetAside().size(), 2u);
}

TEST_F(UserDataManagerTest, OneUnreadableRecordDoesNotCostTheOthers) {
    UserData().SetDiamond(500);
    EXPECT_TRUE(UserData().SaveLocalData());
    // Only this record gets a value of the wrong type; the player record beside it in the same
    // file stays readable.
    SaveFile().Save("UserDataDevice", ParseJson(R"({"music": "loud"})"));
    StartAgain();
    EXPECT_EQ(UserData().Diamond(), 500);
    EXPECT_EQ(SavesSetAside().size(), 1u);
}

TEST_F(UserDataManagerTest, TheGameGoesOnWhenTheSaveCannotBeWritten) {
    std::filesystem::remove_all(dataFolder.Path());
    // A plain file at the folder's path makes each attempt to create something below it fail.
    std::ofstream(dataFolder.Path()) << "a file where the folder should be";
    bool isComplete = false;
    UserData().Save(true, true, [&] { isComplete = true; });
    // The callback must run although the write failed, or whoever waits for the save would be
    // stuck.
    EXPECT_TRUE(isComplete);
    EXPECT_FALSE(SaveFile().Exists());
    UserData().ExitDungeon(false);
    EXPECT_EQ(UserData().Dungeon, nullptr);
}

TEST_F(UserDataManagerTest, EndingARunDeletesItAndOnlyAShortOneEarnsAnAdvertisement) {
    SetDungeonStates({DungeonState::Battle});
    // The limit lies between the two cases: a run ended at level 2 earns the advertisement, one at
    // level 3 does not.
    for (const auto& [level, isStartAD] : {std::pair{2, true}, {3, false}}) {
        UserData().EnterDungeon();
        Dungeon().dungeonLevel = level;
        EXPECT_TRUE(UserData().SaveLocalData());
        ASSERT_TRUE(SaveFile().KeyExists("UserDataDungeon"));
        UserData().ExitDungeon(true);
        EXPECT_FALSE(SaveFile().KeyExists("UserDataDungeon"));
        EXPECT_EQ(Player().isStartAD, isStartAD);
    }
    // No run is left to hold coins, so the amount is dropped and reading gives 0.
    UserData().SetCoin(5);
    EXPECT_EQ(UserData().Coin(), 0);
}

TEST_F(UserDataManagerTest, TheHighScoreIsTheDeepestLevelAndThenTheFewestHours) {
    const struct {
        int level;
        // At an equal level fewer hours win, so 25 leaves 20 standing and 15 replaces it. Level 2
        // in one hour is ignored as shallower, and level 4 wins in spite of its 40 hours.
        float hours, bestHours;
    } runs[] = {{3, 20, 20}, {3, 25, 20}, {3, 15, 15}, {2, 1, 15}, {4, 40, 40}};
    for (const auto& [level, hours, bestHours] : runs) {
        Dungeon().dungeonLevel = level;
        Dungeon().playTimeInternalHour = hours;
        UserData().UpdateHighscoreData();
        EXPECT_EQ(Player().gameSystem.highscorePlayTimeInternalHour, bestHours);
    }
    EXPECT_EQ(Player().gameSystem.highscoreDungeonLevel, 4);
}

TEST_F(UserDataManagerTest, ListenersHearOfRealChangesOnly) {
    std::vector<int> boxCounts;
    UserData().onUpdateHasChestBox.Subscribe(&UserData(), [&](int count) { boxCounts.push_back(count); });
    UserData().UpdateHasChestBox(std::vector{1, 2, 1}, true);
    UserData().UpdateHasChestBox(std::nullopt, true);
    UserData().RemoveHasChestBox(9, true);
    UserData().RemoveHasChestBox(1, true);
    // Setting the list reports 3 and removing a box reports 2. A missing list and a box that is
    // not owned change nothing and report nothing. Just the first of the two equal boxes goes,
    // leaving 2, 1.
    EXPECT_THAT(boxCounts, ElementsAre(3, 2));
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(2, 1));

    std::vector<std::size_t> collectionSizes;
    // Reads the collection inside the listener, so the item must be recorded before the event is
    // raised. The second 101 raises it again but leaves the size at 1.
    SystemManager::Instance().onGetEquipItem.Subscribe(
        &UserData(), [&](auto) { collectionSizes.push_back(Player().gameSystem.gettedEquipItems.size()); });
    for (const int id : {101, 101, 102}) UserData().AddEquipItem(id, false);
    EXPECT_THAT(collectionSizes, ElementsAre(1, 1, 2));
}

}  // namespace
}  // namespace game
