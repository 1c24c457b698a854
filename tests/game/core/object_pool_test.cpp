/*
 * Checks how the pool lends copies of a template, takes them back and copes with copies destroyed
 * elsewhere. CreatePool must come before a spawn for the copy to be tracked; after that Spawn and
 * Recycle move it between the lent and the waiting. The last parts cover delayed recycling, pools
 * built at startup and managers that create themselves on first use.
 */
#include "game/core/object_pool.h"

#include "game/core/time_manager.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using testing::ElementsAre;

class ObjectPoolTest : public EngineTest {
protected:
    ObjectPoolTest() {
        // A template with its own turn and scale lets a test tell what a copy takes from it.
        AddDocument("/test/spark", "{rotation: [0, 90, 0], scale: 3}");
        spark = App().GetContent().Load<Object>("/test/spark");
    }

    Ref<Object> spark;
};

TEST_F(ObjectPoolTest, ARecycledCopyComesBackActiveInItsNewPlace) {
    ObjectPool::CreatePool(spark, 1);
    // The qualifier is needed because the fixture has a Spawn of its own, which hides this one and
    // takes a scene text.
    const Ref<Object> first = game::Spawn(spark);
    first->GetTransform()->SetLocalScale(7);
    Recycle(first);
    EXPECT_FALSE(first->IsActiveSelf());

    const Ref<Transform> parent = Object::Create("Parent")->GetTransform();
    const Ref<Object> second = SpawnOrg(spark, parent);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->IsActiveInHierarchy());
    EXPECT_EQ(second->GetTransform()->Parent(), parent);
    // Neither the 7 left by the last use nor the template's 3 survives here, while the template's
    // rotation does.
    EXPECT_EQ(second->GetTransform()->LocalScale().x, 1);
    EXPECT_NEAR(second->GetTransform()->LocalEulerAngles().y, 90, 0.01);

    // The pool of one is empty by now, so a further copy is made, and it is tracked like the rest.
    const Ref<Object> extra = game::Spawn(spark);
    EXPECT_TRUE(extra->IsActiveInHierarchy());
    EXPECT_THAT(ObjectPool::GetSpawned(spark), ElementsAre(second, extra));
}

TEST_F(ObjectPoolTest, WhatNoPoolLentIsDestroyedAndNeverHandedOut) {
    // Spawned before the pool exists, so the pool does not know it and recycling destroys it.
    const Ref<Object> untracked = game::Spawn(spark);
    ObjectPool::CreatePool(spark, 0);
    const Ref<Object> recycledTwice = game::Spawn(spark);
    Recycle(untracked);
    Recycle(recycledTwice);
    // The copy is already back, so the second call destroys it. Storing it twice would let two
    // users receive the same object.
    Recycle(recycledTwice);

    const Ref<Object> next = game::Spawn(spark);
    RunFrames();
    EXPECT_FALSE(untracked);
    EXPECT_FALSE(recycledTwice);
    EXPECT_TRUE(next);
}

TEST_F(ObjectPoolTest, CopiesDestroyedByOtherMeansAreSkipped) {
    ObjectPool::CreatePool(spark, 2);
    const Ref<Object> lent = game::Spawn(spark);
    // Leaves a delayed recycle pending for a copy that is destroyed before the delay runs out; the
    // 2 seconds below outlast it.
    Recycle(lent, 1);
    Destroy(lent);
    Destroy(ObjectPool::GetPooled(spark).front());
    RunSeconds(2);
    ObjectPool::RecycleAll();

    // The waiting entry was destroyed too, so the pool must pass over it and still hand out a
    // living copy.
    EXPECT_TRUE(ObjectPool::IsSpawned(game::Spawn(spark)));
    EXPECT_EQ(ObjectPool::CountAllPooled(), 0);
}

TEST_F(ObjectPoolTest, ADelayedRecycleFollowsScaledTimeAndSparesTheCopysNextUse) {
    ObjectPool::CreatePool(spark, 1);
    const Ref<Object> copy = game::Spawn(spark);
    Recycle(copy, 1);
    // With time halted, 2 seconds of running do not use up the delay of 1.
    Time::SetScale(0);
    RunSeconds(2);
    EXPECT_TRUE(ObjectPool::IsSpawned(copy));
    Time::SetScale(1);
    RunSeconds(1.1f);
    EXPECT_FALSE(ObjectPool::IsSpawned(copy));

    // The pool's only copy gets a delayed recycle, is returned at once and lent again. The old
    // delay belongs to the earlier use and must not take the copy from its new holder.
    Recycle(game::Spawn(spark), 1);
    Recycle(copy);
    ASSERT_EQ(game::Spawn(spark), copy);
    RunSeconds(2);
    EXPECT_TRUE(ObjectPool::IsSpawned(copy));
}

TEST_F(ObjectPoolTest, StartupPoolsAreBuiltOneEntryAFrame) {
    AddDocument("/test/coin", "{}");
    AddDocument("/test/table", "{asset: AssetDataIdToTemplate, list: [{id: 1, templateObject: /test/coin}]}");
    const auto pool = Spawn(R"(
        ObjectPool:
          startupPoolMode: CallManually
          startupPools:
            - {size: 2, templateObject: /test/spark}
            - {size: 3, type: AssetPackage, assetData: /test/table})")
                          ->GetComponent<ObjectPool>();
    std::vector<std::pair<float, int>> reports;
    // Pairs each progress value with the number of copies waiting at that moment.
    const auto report = [&](float progress) { reports.emplace_back(progress, ObjectPool::CountAllPooled()); };

    pool->CreateStartupPools(report);
    RunFrames(5);
    pool->CreateStartupPools(report);
    // The two entries hold 2 and 3 copies, so progress is 0.5 at 2 and 1 at 5. The second call
    // finds everything built and only reports completion.
    EXPECT_THAT(reports, ElementsAre(std::pair(0.5f, 2), std::pair(1.0f, 5), std::pair(1.0f, 5)));
}

using ManagerTest = EngineTest;

TEST_F(ManagerTest, AManagerIsMadeOnFirstUseAndALaterOneTakesItsPlace) {
    EXPECT_FALSE(TimeManager::IsInstance());
    TimeManager& made = TimeManager::Instance();
    EXPECT_EQ(made.GetObject()->Name(), "TimeManager");
    EXPECT_EQ(&TimeManager::Instance(), &made);

    // The spawned manager replaces the one made on demand, so its factor counts: 5 from the time
    // scale times 2 gives 10 steps.
    Spawn("TimeManager: {scaleCooltime: 2}");
    Time::SetScale(5);
    RunFrames(2);
    EXPECT_FLOAT_EQ(TimeManager::DeltaCooltime(), 10 * kStep);

    Restart();
    EXPECT_FALSE(TimeManager::IsInstance());
}

}  // namespace
}  // namespace game
