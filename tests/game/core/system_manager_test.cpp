/*
 * Checks that the system hub keeps the player's records in step with what happens and turns saved
 * achievements into live components. Both tests call Init twice, since a repeated Init must
 * neither double the handlers nor the children. Results are read from the user data and from the
 * hub's own transform.
 */
#include "game/core/system_manager.h"

#include "game/battle/cards/card.h"
#include "game/player/user_data_manager.h"
#include "game/screens/achievements/achievement.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;

using SystemManagerTest = GameTest;

TEST_F(SystemManagerTest, AGainedCardIsRecordedOnceAndBeforeOthersHearOfIt) {
    SystemManager& hub = SystemManager::Instance();
    const UserDataGameSystem& totals = UserDataManager::Instance().Player->gameSystem;
    hub.Init();
    std::vector<std::size_t> collectionSizes;
    // Subscribed after the first Init, so it runs behind the hub's own handler and sees the list
    // already updated. Card 5 makes the list 1 long, 23 makes it 2, and the second 5 leaves it at
    // 2.
    hub.onGetCard.Subscribe(&hub, [&](Ref<Card>) { collectionSizes.push_back(totals.gettedCardIds.size()); });
    hub.Init();

    Card card;
    for (const int id : {5, 23, 5}) {
        card.id = id;
        hub.onGetCard.Raise(&card);
    }
    EXPECT_THAT(collectionSizes, ElementsAre(1, 2, 2));
    // Repeats count here, unlike in the id list. A handler doubled by the second Init would give
    // 6.
    EXPECT_EQ(totals.totalGetCardCount, 3);
}

TEST_F(SystemManagerTest, EachSavedAchievementThatStillExistsGetsOneComponent) {
    PutRows(&DataContainers::gameDataAchievement,
            "[{id: 1, group: {groupId: 0, order: 0}}, {id: 2, group: {groupId: 7, order: 1}}]");
    AddDocument("/test/goal", "Achievement: {}");
    AddDocument("/test/goals", R"({asset: AssetDataIdToTemplate,
        list: [{id: 1, templateObject: /test/goal}, {id: 2, templateObject: /test/goal}]})");
    GameDataManager::Instance().assetData->list = {{AssetPackageKey::Achievement, "/test/goals"}};
    auto& saved = UserDataManager::Instance().Player->achievements;
    // 404 has no row in the table above, so it must be passed over without a component.
    for (const int id : {1, 404, 2}) saved.push_back(std::make_shared<UserDataAchievement>(UserDataAchievement{id}));

    SystemManager& hub = SystemManager::Instance();
    hub.Init();
    hub.Init();
    RunFrames();
    EXPECT_EQ(hub.GetTransform()->ChildCount(), 2);
    // Group 0 answers with both achievements, although id 2 belongs to group 7.
    EXPECT_EQ(hub.GetAchievements(0).size(), 2u);
    ASSERT_EQ(hub.GetAchievements(7).size(), 1u);
    EXPECT_EQ(hub.GetAchievements(7)[0]->achievementData, saved.back());
}

}  // namespace
}  // namespace game
