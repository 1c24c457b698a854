/*
 * Puts stones and weapon options on a hero and reads their effect from the damage, HP, AP and card
 * cost that follow. Gear goes on through Wear, with a weapon in slot 0 and a stone in slot 1, and
 * Blow or Strike then returns the damage to compare. The gear of one step stays on until the next
 * step replaces it, so the order of steps within a test matters.
 */
#include "engine/sky/sky.h"
#include "game/battle/cards/card.h"
#include "game/battle/fight_test.h"
#include "game/battle/options/equip_item_option.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/dungeon/weather/weather_manager.h"

namespace game {
namespace {

class GearTest : public FightTest {
public:
    void SetUp() override {
        FightTest::SetUp();
        WeatherManager::Instance().nowWeatherCategory = WeatherCategory::ClearSky;
        // Enough to outlast the Blow calls of a test, which take a few hundred at most.
        Monster()->SetHP(100'000);
    }

    /// On the turn's hero, in place of the one before, and sure to fire.
    Ref<VornStone> WearStone(int id) {
        // The stone to take off is named by stoneRow_, so that copy must still hold the previous
        // stone's row here.
        if (!Hero()->eqippedVornStones.empty()) Hero()->UnsetEquipItem(1, stoneRow_.id);
        Wear(Hero(), 1, id);
        const Ref<VornStone> stone = Hero()->eqippedVornStones.at(0);
        // The rate is raised in a copy, which leaves the shared table as it was loaded. The stone
        // then points into the fixture, and the next WearStone overwrites that same row, so a
        // returned stone is good only until then.
        stoneRow_ = *stone->stoneGameData;
        stoneRow_.useRate = 2.0f;
        stone->stoneGameData = &stoneRow_;
        return stone;
    }

    // Looks up the first weapon that carries the option, so a test can name the effect instead of
    // the item. FAIL ends only this helper, and the calling test runs on with the failure
    // recorded.
    static void WieldOption(int optionId) {
        for (const GameDataEqiupItem& row : GameDataManager::GetData().gameDataEqiupItem) {
            if (row.optionId == optionId) return Wear(Hero(), 0, row.id);
        }
        FAIL() << "no weapon has option " << optionId;
    }

    // With a base of 100 the returned damage reads as a percentage: 135 means 35% more.
    static int Blow(Attr attr = Attr::Physics) { return Strike(Hero(), Monster(), 100, attr); }

private:
    GameDataVornStone stoneRow_;
};

TEST_F(GearTest, StonesChangeTheWearersBlows) {
    WearStone(10007);
    EXPECT_EQ(Blow(Attr::Fire), 135);
    EXPECT_EQ(Blow(Attr::Ice), 100);
    WearStone(10009);
    EXPECT_EQ(Blow(), 200);

    WearStone(10006);
    // Starting from 1 HP leaves room to heal, and the blow gives back 25.
    Hero()->SetHP(1);
    Blow();
    EXPECT_EQ(Hero()->HP(), 26);

    WearStone(10018);
    // The less HP the wearer has left, the harder the blow, from double at a fifth down to no
    // bonus at full health.
    for (const auto& [share, damage] : {std::pair{0.2f, 200}, {0.45f, 150}, {0.7f, 120}, {1.0f, 100}}) {
        // AddHP takes a difference, which may be negative: with a maximum of 100 and 26 HP now, a
        // share of 0.2 gives 20 - 26 = -6.
        Hero()->AddHP(static_cast<int>(share * static_cast<float>(Hero()->MaxHP())) - Hero()->HP());
        EXPECT_EQ(Blow(), damage) << share;
    }

    WearStone(10014);
    Blow();
    EXPECT_TRUE(Monster()->ContainsAttrEffect(Attr::Fire));
}

TEST_F(GearTest, StonesChangeWhatCardsCost) {
    const auto& cards = GameDataManager::GetData().gameDataCard;
    const GameDataCard& dear = *std::ranges::find_if(cards, [](const GameDataCard& card) { return card.tiar == 2; });
    WearStone(10019);
    EXPECT_EQ(Dungeon().CreateCard(dear.id, Hero())->spendAP(), 1);

    Hero()->ResetCooltime(/*withAP=*/true);
    // The end-of-card event is raised by hand, so the AP counted below comes without a card being
    // played.
    WearStone(10016)->EventUseEndCard(dear);
    EXPECT_EQ(Hero()->APCount(), 2);
}

TEST_F(GearTest, TheStoneThatFillsTheHandHoldsTheTurnBackButGivesNoSecondCharge) {
    WearStone(10017);
    Dungeon().SelectedCharacter(nullptr);
    for (const auto character : Dungeon().nowBattleSpot->characters) character->ResetCooltime(/*withAP=*/true);
    // The loop above resets the hero too, so the hero's cooltime has to be filled after it. This
    // puts the hero ahead of the others for the next turn.
    Hero()->characterUserData->cooltime = Hero()->characterUserData->cooltimeMax;
    ASSERT_TRUE(Reach(State::Event, 2));
    ASSERT_TRUE(Reach(State::Turn, 3));
    // One charge is worth apGetCount, so a second one during the held-back turn would show as a
    // higher count.
    EXPECT_EQ(Hero()->APCount(), Hero()->characterUserData->apGetCount);
}

TEST_F(GearTest, WeaponOptionsActOnlyUnderTheirConditions) {
    Sky::Current()->SetTime(12);
    WieldOption(2);
    // The daytime value is measured, not assumed, so only the bonus of 8 is pinned and the hero's
    // base attack may change.
    const int byDay = Hero()->GetStatValue(Stat::Attack);
    Sky::Current()->SetTime(22);
    EXPECT_EQ(Hero()->GetStatValue(Stat::Attack), byDay - 8);

    WieldOption(8);
    // The bonus depends on which card the monster has reserved: 0 and 2 leave the blow at 100, and
    // 21 doubles it.
    for (const auto& [reservedCard, damage] : {std::pair{0, 100}, {2, 100}, {21, 200}}) {
        Monster()->characterUserData->reserveUseCardId = reservedCard;
        EXPECT_EQ(Blow(), damage) << reservedCard;
    }

    WieldOption(6);
    const auto flyer = Dungeon().nowBattleSpot->AddEnemy(103, 0, 1, Attr::None, 1, 0, true);
    // The same weapon doubles 3 to 6 against the flyer and leaves the blow at the other monster
    // unchanged.
    EXPECT_EQ(Strike(Hero(), flyer, 3), 6);
    EXPECT_EQ(Blow(), 100);

    WieldOption(5);
    Strike(Hero(), Monster(1), 100'000);
    EXPECT_EQ(Monster(1)->characterUserData->dropItems.back()->itemId, 7);
    // Four options were wielded in this test, so a count of one shows that each new weapon took
    // the old option away with it.
    EXPECT_EQ(Hero()->eqippedOptions.size(), 1u);
}

}  // namespace
}  // namespace game
