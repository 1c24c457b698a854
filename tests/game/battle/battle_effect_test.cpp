/*
 * Applies battle effects to the fighters of a running battle and checks how they stack, expire,
 * displace each other and clean up. AddBattleEffect takes an id, a duration in seconds and a
 * value, where a duration of 0 sets no time limit. SavedEffects reads the records in the user
 * data, which is what a save would hold, while usedBattleEffects holds the running effects. The
 * records change at once, but stats and animator may need a frame or two to follow, so several
 * tests run two frames before they look.
 */
#include "game/battle/fight_test.h"
#include "game/core/object_pool.h"
#include "game/dungeon/weather/weather_manager.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using BattleEffectTest = FightTest;

TEST_F(BattleEffectTest, StacksRenewsAndRunsOutByItsRow) {
    const Ref<BattleCharacter> hero = Hero();
    const int attack = hero->GetStatValue(Stat::Attack);
    hero->AddBattleEffect(kMight, 2, 2);
    // Adding the same effect again renews it here: the time becomes 8 seconds but the value stays
    // 2. The rage below stacks instead and is recorded twice.
    hero->AddBattleEffect(kMight, 8, 5);
    hero->AddBattleEffect(kRage, 0, 2);
    hero->AddBattleEffect(kRage, 0, 2);
    EXPECT_THAT(SavedEffects(hero), ElementsAre(kMight, kRage, kRage));
    // The might counts 2 and each of the two rages 2, so 2 * 2 * 2 = 8. Had the renewal taken the
    // new value, it would be 20.
    EXPECT_EQ(hero->GetStatValue(Stat::Attack), attack * 8);

    // Time is passed to the effects directly, without running frames. 7.9 seconds leave the might
    // just alive, and 0.2 more take it past its 8.
    for (const auto effect : hero->usedBattleEffects) effect->TimeUpdate(7.9f);
    EXPECT_TRUE(hero->FindBattleEffect(kMight));
    for (const auto effect : hero->usedBattleEffects) effect->TimeUpdate(0.2f);
    EXPECT_THAT(SavedEffects(hero), ElementsAre(kRage, kRage)) << "a save in this frame would make it endless";
    RunFrames(2);
    // The two rages are left, giving 2 * 2 = 4.
    EXPECT_EQ(hero->GetStatValue(Stat::Attack), attack * 4);
}

TEST_F(BattleEffectTest, HealsAndChangesAPAtOnceButOnlyARevivalRaisesTheDead) {
    const Ref<BattleCharacter> hero = Hero(1);
    hero->SetHP(10);
    hero->AddBattleEffect(kHeal, 0, 35.9f);
    hero->AddBattleEffect(kInspire, 0, 3);
    hero->AddBattleEffect(kExhaust, 0, -1.5f);
    // 10 and 35.9 come to 45, so the fraction is dropped and not rounded up.
    EXPECT_EQ(hero->HP(), 45);
    EXPECT_EQ(hero->APCount(), 1);
    // Taking 3 from the single AP left stops at 0 and does not go negative.
    hero->AddBattleEffect(kExhaust, 0, -3);
    EXPECT_EQ(hero->APCount(), 0);

    Kill(hero);
    // Neither healing nor might acts on the dead. The might must not even be recorded, or it would
    // turn up after the revival.
    hero->AddBattleEffect(kHeal, 0, 50);
    hero->AddBattleEffect(kMight, 0, 2);
    EXPECT_TRUE(hero->IsDead());
    hero->AddBattleEffect(kRevive, 0, 20.5f);
    // The hero is alive again by now, so the second revival changes nothing: HP stays at 20, from
    // 20.5, and does not become 1 or 21.
    hero->AddBattleEffect(kRevive, 0, 1);
    EXPECT_EQ(hero->HP(), 20);
    EXPECT_TRUE(hero->IsReadyState());
    EXPECT_THAT(SavedEffects(hero), IsEmpty());
}

TEST_F(BattleEffectTest, AttributesDriveEachOtherOutAndRainPutsFireOut) {
    const Ref<BattleCharacter> monster = Monster();
    // Fire needs a sky without rain to take hold, so the weather is fixed before the burn is
    // tried.
    WeatherManager::Instance().nowWeatherCategory = WeatherCategory::ClearSky;
    monster->AddBattleEffect(kFreeze, 5, 1);
    EXPECT_EQ(monster->characterUserData->cooltimeSpeed, 0);
    monster->AddBattleEffect(kBurn, 5, 1);
    RunFrames(2);
    EXPECT_THAT(SavedEffects(monster), ElementsAre(kBurn));
    EXPECT_EQ(monster->characterUserData->nowAttr, Attr::Fire);
    EXPECT_EQ(monster->animator->speed, 1);

    // Fills the gauge first, so that the shock has something to empty.
    monster->AddAPCount(1, /*withCooltimeFull=*/true);
    monster->AddBattleEffect(kShock, 5, 1);
    RunFrames(2);
    EXPECT_EQ(monster->characterUserData->cooltime, 0);
    EXPECT_EQ(monster->characterUserData->nowAttr, Attr::Lightning);

    WeatherManager::Instance().nowWeatherCategory = WeatherCategory::Rain;
    monster->AddBattleEffect(kBurn, 5, 1);
    // The burn drives out the shock, which still had most of its 5 seconds left, and is then put
    // out by the rain itself, so neither remains.
    EXPECT_THAT(SavedEffects(monster), IsEmpty());
}

TEST_F(BattleEffectTest, OnlyTheFirstEffectOfAnotherAttributeGivesWay) {
    constexpr int kChill = 20;
    const Ref<BattleCharacter> monster = Monster();
    WeatherManager::Instance().nowWeatherCategory = WeatherCategory::ClearSky;
    monster->AddBattleEffect(kChill, 5, 1);
    monster->AddBattleEffect(kFreeze, 5, 1);
    // Chill and freeze are both ice. The burn removes the chill, which came first, and leaves the
    // freeze beside it.
    monster->AddBattleEffect(kBurn, 5, 1);
    RunFrames(2);
    EXPECT_THAT(SavedEffects(monster), ElementsAre(kFreeze, kBurn));
    EXPECT_EQ(monster->characterUserData->nowAttr, Attr::Fire) << "the latest attribute effect wins";
    EXPECT_EQ(monster->animator->speed, 0) << "the second ice effect still holds";
}

TEST_F(BattleEffectTest, AHitWakesASleeperButDoesNotThawIt) {
    const Ref<BattleCharacter> monster = Monster();
    monster->AddBattleEffect(kSleep, 5, 1);
    monster->AddBattleEffect(kFreeze, 5, 1);
    // The hit ends the sleep but not the freeze, so the animator must stay stopped even though one
    // of the two effects is gone.
    Strike(Hero(), monster, 1);
    RunFrames(2);
    EXPECT_THAT(SavedEffects(monster), ElementsAre(kFreeze));
    EXPECT_EQ(monster->animator->speed, 0);
}

TEST_F(BattleEffectTest, TheFrontLineIsTakenLeftAndBlocked) {
    const Ref<BattleCharacter> hero = Hero(1);
    const Vec3 home = hero->savePosition;
    hero->AddBattleEffect(kDiamond, 5, 100);
    RunSeconds(0.5f);
    EXPECT_EQ(hero->line, 1);
    EXPECT_NEAR(Dot(hero->GetTransform()->Position() - home, hero->GetTransform()->Forward()),
                Dungeon().nowBattleSpot->lineDistance, 0.01f);

    // The hero is already in front, so the same kind of move now takes it back to its home
    // position.
    hero->AddBattleEffect(kFrontLine, 0, 1);
    RunSeconds(0.5f);
    EXPECT_NEAR(Distance(hero->GetTransform()->Position(), home), 0, 0.01f);

    // While rooted, the hero cannot change lines and stays at the back.
    hero->AddBattleEffect(kRooted, 5, 0.5f);
    hero->AddBattleEffect(kFrontLine, 0, 1);
    EXPECT_EQ(hero->line, 0);
}

TEST_F(BattleEffectTest, EveryEffectGoesBackToThePoolAndLeavesTheFigureAsItWas) {
    const Ref<BattleCharacter> hero = Hero(1);
    const auto partCount = [&] { return hero->GetObject()->GetComponentsInChildren<Transform>(true).size(); };
    // The parts are counted after the battle has run for a while, so that anything attached just
    // briefly at its start is not taken for part of the figure.
    RunSeconds(6);
    const std::size_t parts = partCount();
    const StatTable stats = hero->stats();
    for (const GameDataBattleEffect& row : GameDataManager::GetData().gameDataBattleEffect) {
        // Ten seconds is far longer than the wait below, so the effect is ended by the reset and
        // not by its own time.
        hero->AddBattleEffect(row.id, 10, 1);
        RunSeconds(0.7f);
        Shot("effect_" + std::to_string(row.id.value()));
        hero->ResetBattleEffectsAndAttr(/*withProvoke=*/true, /*isStatUpdate=*/true);
        // Leaves time for closing visuals to finish before the figure is compared with its first
        // state.
        RunSeconds(3.2f);
        EXPECT_EQ(partCount(), parts) << row.name;
        EXPECT_EQ(hero->stats(), stats) << row.name;
        EXPECT_EQ(hero->animator->speed, 1) << row.name;
        EXPECT_FALSE(FindActiveComponent<BattleEffect>()) << row.name;
    }
}

}  // namespace
}  // namespace game
