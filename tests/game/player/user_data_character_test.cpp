/*
 * Checks the character record on small hand-made tables: stats and gauge, experience, action
 * points, and the way cards move between deck and hand. The fixture puts the rows in before it
 * builds the hero, whose deck and stats come from them. Tests then call the record directly and
 * read the deck as the number of copies left per entry.
 */
#include "support/run_test.h"

namespace game {
namespace {

using testing::ElementsAre;

constexpr int kA = 901, kB = 902, kC = 903;

class CharacterRecordTest : public RunTest {
public:
    CharacterRecordTest() {
        PutRows(&DataContainers::gameDataSystem,
                "[{id: 1, character: {chargeAPCount: 2, maxAPCount: 5, handCount: 2}}]");
        PutRows(&DataContainers::gameDataCharacterLevel, "[{id: 1, nextExp: {baseValue: 10}}]");
        PutRows(&DataContainers::gameDataCard,
                "[{id: 901, tiar: 1, count: 2}, {id: 902, tiar: 3, count: 1}, {id: 903, tiar: 1, count: 4}]");
        PutRows(&DataContainers::gameDataCharacter, R"(
            - id: 900
              slot: 1
              baseEquipItem: 1
              startCards: [901, 902, 903]
              stat: [{kind: Hp, value: 100, operation: Mult, delta: 0.2},
                     {kind: Attack, value: 10, operation: Mult, delta: 0},
                     {kind: Speed, value: 2000, operation: Mult, delta: 0}])");
        // While this guide is uncleared, draws into the hand follow the guided order, which only
        // the guided-turn test wants.
        Player().clearedControlGuides = {ControlGuideKind::FirstTurn};
        hero = UserDataCharacter(900, BattleTeam::My);
    }

    std::vector<int> Sizes() const {
        std::vector<int> sizes;
        for (const auto& entry : hero.cardDeck) sizes.push_back(entry->size);
        return sizes;
    }

    UserDataCharacter hero;
};

TEST_F(CharacterRecordTest, ANewHeroHasItsDeckFullHpAndCanTakeItsDefaultWeapon) {
    EXPECT_THAT(Sizes(), ElementsAre(2, 1, 4));
    EXPECT_EQ(hero.hp, 100);
    EXPECT_EQ(hero.cooltimeMax, 2);
    EXPECT_EQ(hero.cooltimeSpeed, 1);
    EXPECT_NE(hero.createId, UserDataCharacter(900, BattleTeam::My).createId);

    hero.SettingBaseEquipItem();
    const auto weapon = UserData().GetBaseEquipItemData(900);
    ASSERT_TRUE(weapon && weapon->isEquipped);
    EXPECT_THAT(hero.equipItemCreateIds, ElementsAre(weapon->createId, 0, 0, 0));
    // Changed after equipping: the hero must find the weapon through its createId, not keep a copy
    // of the attribute.
    weapon->attr = EnumDataBattleAttr::Ice;
    EXPECT_EQ(hero.GetWeaponAttr(), EnumDataBattleAttr::Ice);
}

TEST_F(CharacterRecordTest, HpFollowsItsMaximum) {
    const struct {
        int hp, newMax, expected;
    } cases[] = {{100, 120, 120}, {50, 120, 60}, {90, 80, 90}, {100, 80, 80}, {50, 80, 40}, {0, 120, 0}};
    for (const auto& [hp, newMax, expected] : cases) {
        // Each case works on a copy, so all start from a maximum of 100. Half stays half, as 50
        // becomes 60 of 120 or 40 of 80, and zero stays zero.
        auto record = hero;
        record.hp = hp;
        record.StatUpdate({}, [max = newMax](StatTable& stats) { stats[EnumDataStat::Hp] = max; });
        EXPECT_EQ(record.hp, expected) << hp << " of 100, then of " << newMax;
    }
}

TEST_F(CharacterRecordTest, AReservedCardLengthensTheGaugeAndAnEffectChangesItsRate) {
    hero.reserveUseCardId = kB;
    hero.StatUpdate();
    // The reserved card adds 800 to the hero's 2000, so the gauge grows from 2 to 2.8 and the rate
    // falls from 1 to about 0.71.
    EXPECT_EQ(hero.cooltimeMax, 2.8f);
    EXPECT_EQ(hero.cooltimeSpeed, 2000.0f / 2800.0f);

    hero.reserveUseCardId = 0;
    hero.StatUpdate({}, [](StatTable& stats) { stats[EnumDataStat::Speed] /= 2; });
    // Halved speed fills the gauge of 2 at a rate of 0.5: three seconds give 1.5, and the fourth
    // completes it.
    EXPECT_FALSE(hero.TimeUpdate(3));
    EXPECT_TRUE(hero.TimeUpdate(1));
}

TEST_F(CharacterRecordTest, ExperienceCarriesOverSeveralLevelsAndHeals) {
    hero.hp = 1;
    EXPECT_EQ(hero.AddExp(9), 0);
    EXPECT_EQ(hero.hp, 1);
    // One point completes the 10 that level 1 needs, 20 pay for level 2, and 7 remain at level 3.
    EXPECT_EQ(hero.AddExp(1 + 20 + 7), 2);
    EXPECT_EQ(std::tuple(hero.level, hero.exp, hero.hp), std::tuple(3, 7, 100));
}

TEST_F(CharacterRecordTest, ApIsCappedAndFillsTheGaugeOnlyWhenItShould) {
    const struct {
        int ap, added;
        bool withCooltimeFull;
        int expectedAp;
        bool isFull;
    } cases[] = {{1, 2, false, 3, false}, {1, 2, true, 3, true},   {4, 3, false, 5, true},
                 {5, 1, true, 5, true},   {5, -2, true, 3, false}, {0, -1, false, -1, false}};
    for (const auto& c : cases) {
        hero.apCount = c.ap;
        // Emptied so that a full gauge can come only from this call. Reaching the cap of 5 fills
        // it even without the flag; a deduction leaves it alone even with the flag.
        hero.cooltime = 0;
        hero.AddAP(c.added, c.withCooltimeFull);
        EXPECT_EQ(hero.apCount, c.expectedAp);
        EXPECT_EQ(hero.cooltime == hero.cooltimeMax, c.isFull) << c.ap << " + " << c.added;
    }
}

TEST_F(CharacterRecordTest, FirstCardsComeInDeckOrderEvenIntoAFullHand) {
    for (const auto& entry : hero.cardDeck) entry->getFirstCard = true;
    for (int i = 0; i < 3; ++i) hero.GetCard(true);
    EXPECT_THAT(hero.cardHandIds, ElementsAre(kA, kB, kC));

    // The hand is full, so this draw yields 0 and takes nothing from the deck. A draw with false
    // takes a copy, 4 down to 3, but does not touch the hand.
    EXPECT_EQ(hero.GetCard(true), 0);
    EXPECT_THAT(Sizes(), ElementsAre(1, 0, 3));
    EXPECT_NE(hero.GetCard(false), 0);
    EXPECT_EQ(hero.GetDeckCardCount(), 3);
    EXPECT_EQ(hero.cardHandIds.size(), 3u);
}

TEST_F(CharacterRecordTest, TheGuidedTurnDrawsTheSecondEntryWhateverIsLeftOfIt) {
    Player().clearedControlGuides.clear();
    // The second draw must still give kB, and its size must stay 0 instead of turning to -1.
    hero.cardDeck[1]->size = 0;
    hero.GetCard(true);
    hero.GetCard(true);
    EXPECT_THAT(hero.cardHandIds, ElementsAre(kA, kB));
    EXPECT_THAT(Sizes(), ElementsAre(1, 0, 4));
}

TEST_F(CharacterRecordTest, DrawingEmptiesTheDeckExactlyAndThenStillYieldsCards) {
    std::map<int, int> drawn;
    while (hero.CheckHasDeckCards()) ++drawn[hero.GetCard(false)];
    EXPECT_EQ(drawn, (std::map<int, int>{{kA, 2}, {kB, 1}, {kC, 4}}));

    drawn.clear();
    for (int i = 0; i < 60; ++i) ++drawn[hero.GetCard(false)];
    EXPECT_THAT(drawn, ElementsAre(testing::Key(kA), testing::Key(kB), testing::Key(kC)));
    EXPECT_THAT(Sizes(), ElementsAre(0, 0, 0));
}

TEST_F(CharacterRecordTest, ExchangedCardsReturnToTheDeckAndPlayedOnesDoNot) {
    hero.GetCard(true);
    hero.AddHandCard(kB);
    // With all sizes at 0, each returned card shows. The exchanged kA goes back before the
    // replacement is drawn, so it is the one card that can come.
    for (const auto& entry : hero.cardDeck) entry->size = 0;

    EXPECT_EQ(hero.ChangeHandCard(0), kA);
    EXPECT_THAT(hero.cardHandIds, ElementsAre(kA, kB));
    hero.HandCardToDeck(1);
    hero.UsedCard(0);
    EXPECT_THAT(Sizes(), ElementsAre(0, 1, 0));
    EXPECT_THROW(hero.UsedCard(0), Error);
}

TEST_F(CharacterRecordTest, AResetKeepsSizeUpsButNotAddedCopies) {
    hero.AddDeckCard(kA);
    hero.HasDeckCard(kB)->SizeUp(2);
    EXPECT_THAT(Sizes(), ElementsAre(4, 3, 4));
    hero.GetCard(true);
    hero.CardDamageCount();

    // Marked before the reset to show that the mark outlives it. The hand holding just kC
    // afterwards shows that the reset also emptied the hand.
    hero.SetFirstCard(kC);
    hero.ResetDeckCard();
    EXPECT_THAT(Sizes(), ElementsAre(2, 3, 4));
    EXPECT_EQ(hero.CardDamageCount(), 0);
    hero.GetCard(true);
    EXPECT_THAT(hero.cardHandIds, ElementsAre(kC));
}

}  // namespace
}  // namespace game
