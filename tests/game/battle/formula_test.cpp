/*
 * Checks the arithmetic behind stats, upgrades, damage, loot and scores against small tables
 * written for the purpose. The fixture replaces rows of the game data with round numbers and
 * builds one hero from them, so expected values can be worked out by hand. StatUpdate recalculates
 * the hero's stats from its base, gear and upgrades, so tests call it after each change. Loot is
 * random, and is tested either with rates that leave one outcome or by rolling many times.
 */
#include <set>

#include "game/battle/formula_character.h"
#include "game/battle/formula_system.h"
#include "game/dungeon/weather/weather_manager.h"
#include "support/run_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using Attr = EnumDataBattleAttr;
using Stat = EnumDataStat;
using Formula = FormulaCharacter;

// The rows use ids such as 900 and 10900, and tests add further rows of their own on top of them.
class FormulaTest : public RunTest {
public:
    FormulaTest() {
        PutRows(&DataContainers::gameDataCharacter, R"(
            - id: 900
              slot: 1
              startCards: [2]
              stat: [{kind: Hp, value: 100, operation: Mult, delta: 0.05},
                     {kind: Attack, value: 20, operation: Mult, delta: 0.1},
                     {kind: Armor, value: 250, operation: Mult, delta: 0},
                     {kind: Speed, value: 2000, operation: Mult, delta: -0.1}])");
        // Fire doubles Attack on whoever has it, gives fire cards a bonus of 1.2 and is strong
        // against Ice. Its effect is row 900 below, whose 1.5 is the factor used against a burning
        // defender.
        PutRows(&DataContainers::gameDataAttr, R"(
            - {id: Fire, cardBonus: 1.2, toleranceAttr: Fire, counterAttr: Ice, attrEffect: 900,
               stat: {kind: Attack, operation: Mult, applyValue: 2}})");
        PutRows(&DataContainers::gameDataBattleEffect, "[{id: 900, stat: [{kind: Attack, applyValue: 1.5}]}]");
        PutRows(&DataContainers::gameDataWeather,
                "[{id: ClearSky}, {id: Rain, attrBonus: [{attr: Fire, bonus: 0.5}]}]");
        PutRows(&DataContainers::gameDataEqiupItemUpgrade,
                "[{id: 900, maxCount: 10, doubleLevel: 3, upValues: [{kind: Attack, operation: Sum, value: 2}]}]");
        PutRows(&DataContainers::gameDataEqiupItem,
                "[{id: 900, kind: Weapon, grade: Common, upgradeId: 900, stat: [{kind: Attack, operation: Sum, value: "
                "10}]}]");
        PutRows(&DataContainers::gameDataVornStone, R"(
            - {id: 10900, stat: {kind: Hp, operation: Sum, value: 20}}
            - {id: 10901, stat: {kind: Fire, operation: Mult, value: 9}})");
        // The hero is built last, because its base stats come from the character row put in above.
        hero = UserDataCharacter(900, BattleTeam::My);
    }

    static void SetWeather(WeatherCategory category) { WeatherManager::Instance().nowWeatherCategory = category; }

    UserDataCharacter hero;
};

TEST_F(FormulaTest, WholeStatsRoundHalvesToEven) {
    using enum EnumDataOperation;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Dividing by
    // zero leaves the base as it is, Overlap puts the value in its place, and an unknown operation
    // yields -1.
    const std::tuple<int, EnumDataOperation, float, int> cases[] = {{2, Sum, 0.5f, 2},
                                                                    {3, Sum, 0.5f, 4},
                                                                    {5, Mult, -0.5f, -2},
                                                                    {7, Div, 2, 4},
                                                                    {7, Div, 0, 7},
                                                                    {7, Overlap, 1.6f, 2},
                                                                    {7, EnumDataOperation{9}, 1, -1}};
    for (const auto& [base, operation, value, expected] : cases) {
        EXPECT_EQ(Formula::OperatiogValue(base, operation, value), expected) << base << ", " << value;
    }
}

TEST_F(FormulaTest, UpgradesDoubleTheirStepsAndStopAtTheCap) {
    // The first three steps add 2 each and later ones 4. Level 4 is 10 + 3 * 2 = 16, level 6 is 16
    // + 2 * 4 = 24 and level 10 is 16 + 6 * 4 = 40. Level 15 stays at 40, because maxCount is 10.
    for (const auto& [level, expected] : {std::pair{1, 10}, {2, 12}, {4, 16}, {6, 24}, {10, 40}, {15, 40}}) {
        EXPECT_EQ(Formula::CalcEquipItemUpgrade(1, 900, Stat::Attack, 10, level), expected) << level;
    }
    // The upgrade table has no value for Speed, so the stat comes back untouched and is not even
    // rounded.
    EXPECT_EQ(Formula::CalcEquipItemUpgrade(1, 900, Stat::Speed, 0.9f, 6), 0.9f);
}

TEST_F(FormulaTest, GearWithoutGradeOrUpgradeTableKeepsItsStatsAtEveryLevel) {
    // The row leaves out grade and upgradeId, so both keep their defaults. The lookup of an
    // upgrade that does not exist must add nothing.
    PutRows(&DataContainers::gameDataEqiupItem,
            "[{id: 901, kind: Weapon, stat: [{kind: Attack, operation: Sum, value: 10}]}]");
    const auto& row = Tables().gameDataEqiupItem[901];
    const auto sword = Wear(hero, 0, 901);
    for (const int level : {1, 3}) {
        sword->level = level;
        hero.StatUpdate();
        // The base of 20 and the sword's 10 make 30, at level 3 as at level 1.
        EXPECT_EQ(hero.stats[Stat::Attack], 30) << level;
        EXPECT_EQ(GameDataManager::GetEquipItemStatString(row.grade, row.upgradeId, level, row.stat[0]), "10");
        EXPECT_THAT(GameDataManager::GetEquipItemInformation(*sword), testing::HasSubstr("10"));
    }
}

TEST_F(FormulaTest, EachLevelUpChoiceRaisesItsOwnStats) {
    using enum EnumDataCharacterUpgradeKind;
    hero.levelUpgrades = {EnumDataCharacterUpgradeKind::Stat, Toughness, Toughness, Speed};
    hero.StatUpdate();
    // Each step is taken from the value before upgrades: three of 5% turn 100 into 115 and two of
    // -10% turn 2000 into 1600. Compounding would give 116 and 1620. Armor has a delta of 0 and
    // stays put.
    EXPECT_EQ(hero.stats, (StatTable{{Stat::Hp, 115}, {Stat::Attack, 22}, {Stat::Armor, 250}, {Stat::Speed, 1600}}));

    hero.cooltimeSpeed = 0.8f;
    EXPECT_EQ(Formula::CalcAttackSpeed(hero), 2500);
}

TEST_F(FormulaTest, GearAndStonesComeBeforeUpgradesAndTheAttributeLast) {
    const auto weapon = Wear(hero, 0, 900);
    weapon->level = 6;
    weapon->attr = Attr::Fire;
    Wear(hero, 1, 10900);
    Wear(hero, 2, 10901);
    hero.AddUpgradeItem(EnumDataCharacterUpgradeKind::Stat);

    std::vector<int> attackSeenByOptions;
    hero.StatUpdate([&](StatTable& stats) { attackSeenByOptions.push_back(stats[Stat::Attack]); });
    // The callback runs once, after the gear and before upgrades and attribute. It sees the base
    // 20 plus 24 from the weapon at level 6.
    EXPECT_THAT(attackSeenByOptions, ElementsAre(44));
    // The stone's 20 is added before the 5% upgrade: (100 + 20) * 1.05 = 126.
    EXPECT_EQ(hero.stats[Stat::Hp], 126);
    // 44 with the 10% upgrade is 48.4, rounded to 48, and Fire doubles it to 96. Doubling before
    // rounding would have given 97. The stone for the Fire stat does not change Attack.
    EXPECT_EQ(hero.stats[Stat::Attack], 96);
}

TEST_F(FormulaTest, RainPutsOutAFireWeaponUntilItStops) {
    Wear(hero, 0, 900)->attr = Attr::Fire;
    SetWeather(WeatherCategory::Rain);
    hero.StatUpdate();
    // Rain leaves the weapon its 10 points but takes the attribute, so Attack is 20 + 10 = 30.
    // Under a clear sky Fire doubles it to 60.
    EXPECT_EQ(std::pair(hero.nowAttr, hero.stats[Stat::Attack]), std::pair(Attr::None, 30));

    SetWeather(WeatherCategory::ClearSky);
    hero.StatUpdate();
    EXPECT_EQ(std::pair(hero.nowAttr, hero.stats[Stat::Attack]), std::pair(Attr::Fire, 60));

    hero.UnsetEquipItem(0);
    hero.StatUpdate();
    EXPECT_EQ(hero.nowAttr, Attr::Fire) << "without a weapon the attribute is kept";
}

TEST_F(FormulaTest, DamageWeighsAttributesWeatherAndArmor) {
    // All cases start from a power of 100, and 250 armor takes off a quarter, which gives 75. A
    // fire card from a fire attacker against Ice makes 100 * 1.2 * 2 * 0.75 = 180. Tolerance
    // halves 75 to 37.5 and burning raises it to 112.5, and both are cut to whole numbers. In
    // rain, 100 * 1.2 * 0.5 * 0.75 = 45. Armor past 1000 stops at no damage, while negative armor
    // adds to it.
    const struct {
        const char* name;
        int expected;
        Attr card = Attr::Physics, attacker = Attr::None, defender = Attr::None;
        int armor = 250;
        bool isBurning = false;
        WeatherCategory weather = WeatherCategory::ClearSky;
    } cases[] = {
        {"plain", 75},
        {"own attribute against its counter", 180, Attr::Fire, Attr::Fire, Attr::Ice},
        {"a plain card takes on the attribute, without its bonus", 150, Attr::Physics, Attr::Fire, Attr::Ice},
        {"tolerated, and floored", 37, Attr::Fire, Attr::None, Attr::Fire},
        {.name = "burning", .expected = 112, .isBurning = true},
        {.name = "rain", .expected = 45, .card = Attr::Fire, .attacker = Attr::Fire, .weather = WeatherCategory::Rain},
        {.name = "full armor", .expected = 0, .armor = 1400},
        {.name = "broken armor", .expected = 150, .armor = -500},
    };
    // The card names the stat that defends against it, which is why the armor entry is the one
    // varied here.
    const GameDataCard card{.defenseStat = Stat::Armor};
    for (const auto& c : cases) {
        SetWeather(c.weather);
        // A copy for each case keeps armor and attribute from carrying over. The hero itself is
        // the attacker, and its attribute is set anew each time.
        auto defender = hero;
        defender.nowAttr = c.defender;
        defender.stats[Stat::Armor] = c.armor;
        hero.nowAttr = c.attacker;
        AttackInfo hit{.cardDP = &card, .attackAttr = c.card, .Power = 100};
        EXPECT_EQ(Formula::CalcDamageValue({defender, c.isBurning, &hero}, hit), c.expected) << c.name;
    }
}

TEST_F(FormulaTest, TheFirstHookMayChangeThePowerAndTheSecondOnlyTheCriticalRate) {
    HitParties parties{.defender = hero, .attacker = &hero};
    parties.eventAttrDamage = [](AttackInfo& hit) { hit.Power *= 2; };
    parties.eventDamage = [](AttackInfo& hit) {
        hit.Power = 0;
        hit.criticalRate *= 3;
        hit.hitEffectId += 1000;
    };
    AttackInfo hit{.Power = 10};
    // The first hook makes 20 of 10, and the tripled critical rate makes that 60. The zero that
    // the second hook writes into Power comes too late to count. No card is given, so armor plays
    // no part.
    EXPECT_EQ(Formula::CalcDamageValue(parties, hit), 60);
    // Unlike the power, the hit effect chosen by the second hook is kept in the hit for the
    // caller.
    EXPECT_EQ(hit.hitEffectId, 2001);

    // Without an attacker neither hook is applied, and the power goes through unchanged.
    parties.attacker = nullptr;
    AttackInfo sourceless{.Power = 10};
    EXPECT_EQ(Formula::CalcDamageValue(parties, sourceless), 10);
}

TEST_F(FormulaTest, ADropIsItsFixedItemsAndThenItsPicks) {
    // The rate of 0 rules out item 4, so both picks must give 3 and the random result is certain.
    PutRows(&DataContainers::gameDataItemDrop, "[{id: 30900, items: [{id: 3, rate: 2}, {id: 4, rate: 0}]}]");
    PutRows(&DataContainers::gameDataDrop,
            "[{id: 900, baseItemIds: [7, 10001], getSize: 2, items: [{id: 30900, rate: 1}]}]");
    std::vector<int> ids;
    for (const auto& drop : Formula::GetDropItems(900)) ids.push_back(drop->itemId);
    EXPECT_THAT(ids, ElementsAre(7, 10001, 3, 3));
}

TEST_F(FormulaTest, APickFromATableWithNothingToGiveGivesNothing) {
    PutRows(&DataContainers::gameDataItemDrop, "[{id: 30900, items: [{id: 3, rate: 0}]}, {id: 30901}]");
    // The three drops cover a list whose rates are all zero, a list that is absent, and nested
    // tables that have nothing to give. The fixed item 7 must still come, and a failed pick must
    // not leave an empty entry.
    PutRows(&DataContainers::gameDataDrop, R"(
        - {id: 900, baseItemIds: [7], getSize: 2, items: [{id: 5, rate: 0}]}
        - {id: 901, baseItemIds: [7], getSize: 2}
        - {id: 902, getSize: 3, items: [{id: 30900, rate: 1}, {id: 30901, rate: 1}]})");
    for (const auto& [dropId, expected] : {std::pair{900, 1}, {901, 1}, {902, 0}}) {
        EXPECT_EQ(std::ssize(Formula::GetDropItems(dropId)), expected) << dropId;
    }
}

TEST_F(FormulaTest, FindsAreTheBeginnersUntilTheirGuideIsPassed) {
    PutRows(&DataContainers::gameDataEquipItemDrop, "[{id: 10900, items: [{id: 900, rate: 1}]}]");
    PutRows(&DataContainers::gameDataVornStoneDrop, "[{id: 20900, items: [{id: 10900, rate: 1}]}]");
    // Rolls 500 times and gathers the different values of one member. The set sorts them, so the
    // results can be compared as ordered lists, and so many rolls make it very unlikely that a
    // possible value is missed.
    const auto roll = [](int dropId, auto member) {
        std::set<std::decay_t<decltype(UserDataEquipItem().*member)>> seen;
        // The unary star binds tighter than the .* operator, so the returned piece is dereferenced
        // first and its member read after that.
        for (int i = 0; i < 500; ++i) seen.insert(*Formula::GetDropEquipItem(dropId).*member);
        return seen;
    };
    using Piece = UserDataEquipItem;
    // The table for 10900 lists item 900 alone, yet these fixed ids come out as long as the guide
    // has not been cleared.
    EXPECT_THAT(roll(10900, &Piece::id), ElementsAre(101, 102, 201, 202, 301, 302));
    EXPECT_THAT(roll(10900, &Piece::level), ElementsAre(1));
    EXPECT_THAT(roll(20900, &Piece::id), ElementsAre(10006, 10007, 10008, 10009));

    // Weapons and stones have a guide each. Once both are cleared, the finds come from the tables,
    // and levels and attributes start to vary.
    Player().clearedControlGuides = {ControlGuideKind::FirstEquipWeapon, ControlGuideKind::FirstEquipStone};
    EXPECT_THAT(roll(10900, &Piece::id), ElementsAre(900));
    EXPECT_THAT(roll(20900, &Piece::id), ElementsAre(10900));
    EXPECT_THAT(roll(10900, &Piece::level), ElementsAre(1, 2, 3));
    EXPECT_THAT(roll(10900, &Piece::attr), ElementsAre(Attr::None, Attr::Fire, Attr::Ice, Attr::Lightning));
    SetWeather(WeatherCategory::Rain);
    // Rain takes Fire out of the attributes that a find can have.
    EXPECT_THAT(roll(10900, &Piece::attr), ElementsAre(Attr::None, Attr::Ice, Attr::Lightning));

    PutRows(&DataContainers::gameDataDungeonSub, "[{id: Snow, attr: Ice}]");
    Dungeon().playingSubDungeonSpot = std::make_shared<UserDataBattleSpot>(UserDataBattleSpot{.dungeonId = 3});
    // The attribute of the sub-dungeon being played overrides the roll, so even pieces without an
    // attribute no longer turn up.
    EXPECT_THAT(roll(10900, &Piece::attr), ElementsAre(Attr::Ice));
}

TEST(FormulaSystemTest, AScoreHoldsTheLevelAndTheTime) {
    // The score is 10000 * (level + 1) minus the time: 40000 - 20 = 39980. A higher level
    // outweighs the time, and within a level the faster run scores more.
    EXPECT_EQ(FormulaSystem::CalcScore(3, 20), 39980);
    // The time is in hours: 130000 - 50.5 = 129949.5 still holds level 12, and 50.5 hours read
    // back as 2 days, 2 hours and 30 minutes. The half is exact in a float of this size.
    const float score = FormulaSystem::CalcScore(12, 50.5f);
    EXPECT_EQ(FormulaSystem::ParseLevelInScore(score), 12);
    const GameTime time = FormulaSystem::ParsePlaytimeInScore(12, score);
    EXPECT_EQ(std::tuple(time.days, time.hours, time.minutes, time.seconds), std::tuple(2, 2, 30, 0));
}

}  // namespace
}  // namespace game
