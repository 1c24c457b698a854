/*
 * Checks how a run is laid out from dungeon and spot tables, how it advances, and where portals
 * lead. The fixture supplies small spot groups, and each layout test adds its dungeons and has the
 * list of playing spots built from them. Results are mostly read by pulling one member out of all
 * the spots in playing order.
 */
#include "support/run_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using enum EnumDataBattleSpotMethod;

class RunRecordTest : public RunTest {
public:
    RunRecordTest() {
        // Emptied so that a layout consists of just the dungeons that a test puts in.
        GameDataManager::Instance().Datas->gameDataDungeon.Clear();
        PutRows(&DataContainers::gameDataBattleSpotGroup, R"(
            - {id: 900, battleSpots: [{id: 1, roomId: 1}, {id: 2, roomId: 2}, {id: 3, roomId: 3}]}
            - id: 901
              battleSpots: [{id: 4, roomId: 4, minBattleLevel: 1, maxBattleLevel: 3}, {id: 6, roomId: 4, minBattleLevel: 1},
                            {id: 5, roomId: 4, minBattleLevel: 3, maxBattleLevel: 9}])");
    }

    static void LayOut(std::string_view dungeons) {
        PutRows(&DataContainers::gameDataDungeon, dungeons);
        Dungeon().MakeDungeon();
    }

    template <class T>
    static std::vector<T> OfSpots(T UserDataBattleSpot::*member) {
        std::vector<T> values;
        for (const auto& spot : Dungeon().playingBattleSpots) values.push_back(*spot.*member);
        return values;
    }
};

TEST_F(RunRecordTest, ABeginnersFirstFiveBattlesAreFixedAndLaterOnesDoNotRepeatWhileAnyIsLeft) {
    LayOut("[{id: 1, spotGroupIds: [900, 900, 900, 900, 900, 900, 900, 900, 900]}]");
    auto ids = OfSpots(&UserDataBattleSpot::id);
    // The three battles after the fixed five use up the group in an order left to chance, so they
    // are sorted for the comparison. The ninth finds nothing unused and is expected to be spot 1
    // again.
    std::sort(ids.begin() + 5, ids.begin() + 8);
    EXPECT_THAT(ids, ElementsAre(1, 1, 1, 1, 1, 1, 2, 3, 1));

    Player().clearedTutorialCodes = {TutorialCode::CheckFirstDungeon};
    Dungeon().MakeDungeon();
    auto rooms = OfSpots(&UserDataBattleSpot::roomId);
    rooms.resize(3);
    EXPECT_THAT(rooms, testing::UnorderedElementsAre(1, 2, 3));
}

TEST_F(RunRecordTest, SpecialSpotsTakeTheirPlacesWithinTheirOwnDungeon) {
    LayOut(R"(
        - {id: 1, spotGroupIds: [900], specialSpotData: [{}, {method: Rest, startIndex: 0, endIndex: 0}]}
        - id: 2
          spotGroupIds: [900, 900]
          specialSpotData: [{method: Chest, startIndex: 0, endIndex: 0, customDatas: [2, 2, 7, 8, 9]},
                            {method: Store, startIndex: 0, endIndex: 0, customDatas: [3, 99]},
                            {method: Rest, startIndex: 1, endIndex: 1}])");
    // Dungeon 2 gives five spots: Chest and Store share index 0 and precede its first battle in
    // row order, and Rest with index 1 precedes its second battle.
    EXPECT_THAT(OfSpots(&UserDataBattleSpot::method), ElementsAre(Battle, Chest, Store, Battle, Rest, Battle));
    EXPECT_THAT(OfSpots(&UserDataBattleSpot::dungeonId), ElementsAre(1, 2, 2, 2, 2, 2));
    const auto custom = OfSpots(&UserDataBattleSpot::customDatas);
    // The first two numbers of a chest bound how many boxes it gets, the rest are the choice: 2 to
    // 2 out of 7, 8 and 9.
    EXPECT_THAT(custom[1], testing::AllOf(testing::SizeIs(2), testing::IsSubsetOf({7, 8, 9})));
    EXPECT_THAT(custom[2], ElementsAre(3));

    // The first call clears the battle and raises the level from 1 to 2; the second clears the
    // chest and leaves it at 2.
    Dungeon().ClearBattleSpot();
    Dungeon().ClearBattleSpot();
    EXPECT_EQ(Dungeon().dungeonLevel, 2) << "only battles raise the level";
    EXPECT_EQ(Dungeon().GetPlayingBattleSpot()->method, Store);

    EXPECT_THROW(LayOut("[{id: 3, specialSpotData: [{method: Rest, startIndex: 1, endIndex: 1}]}]"), Error);
}

TEST_F(RunRecordTest, BoughtBoxesOpenTheRunAndBringTheirKeys) {
    PutRows(&DataContainers::gameDataChestBox, "[{id: 1}, {id: 2, keyItemId: 5}]");
    LayOut("[{id: 1, spotGroupIds: [900]}]");
    Dungeon().AddChestSpotAtFirst({});
    // Two boxes of id 2 bring two keys of item 5; box 1 names no key and brings none.
    Dungeon().AddChestSpotAtFirst({2, 1, 2});
    EXPECT_THAT(OfSpots(&UserDataBattleSpot::method), ElementsAre(Chest, Battle));
    EXPECT_THAT(Dungeon().GetPlayingBattleSpot()->customDatas, ElementsAre(2, 1, 2));
    EXPECT_EQ(Dungeon().GetItem(5)->count, 2);

    // A count that falls to 0 removes the entry, and adding 0 creates none; both return null.
    EXPECT_EQ(Dungeon().AddItem(5, -2), nullptr);
    EXPECT_EQ(Dungeon().AddItem(6, 0), nullptr);
    EXPECT_TRUE(Dungeon().items.empty());
}

TEST_F(RunRecordTest, APortalLeadsToABattleOfTheRunsLevelOrRarelyToAChest) {
    PutRows(&DataContainers::gameDataDungeonSub,
            "[{id: Fire, spotGroupId: 901, specialSpotData: {method: Chest, customDatas: [1, 1, 7]}}]");
    Dungeon().dungeonLevel = 3;
    int chests = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto spot = Dungeon().MakeSubDungeon(2);
        ASSERT_EQ(spot, Dungeon().playingSubDungeonSpot);
        // At level 3 only spot 5, for levels 3 to 9, may come up. Spot 4 ends at 3, so the upper
        // bound is exclusive, and spot 6 has no upper bound set and suits no level.
        ASSERT_EQ(spot->method == Chest ? spot->customDatas.at(0) : spot->id, spot->method == Chest ? 7 : 5);
        chests += spot->method == Chest;
    }
    // One in a hundred of 2000 tries is 20, with a standard deviation of about 4.5, so the margin
    // is roughly three deviations.
    EXPECT_NEAR(chests, 20, 14);
}

TEST_F(RunRecordTest, APortalOnAFloorThatNoBattleOfItsGroupSuitsLeadsToItsSpecialSpot) {
    PutRows(&DataContainers::gameDataDungeonSub,
            "[{id: Fire, spotGroupId: 901, specialSpotData: {method: Chest, customDatas: [1, 1, 7]}}]");
    Dungeon().dungeonLevel = 9;
    for (int i = 0; i < 50; ++i) {
        const auto spot = Dungeon().MakeSubDungeon(2);
        ASSERT_EQ(spot->method, Chest);
        ASSERT_THAT(spot->customDatas, ElementsAre(7));
    }
}

}  // namespace
}  // namespace game
