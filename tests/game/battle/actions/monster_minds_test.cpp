/*
 * Lets monsters choose their own cards and checks the order in which they play them. A test
 * summons a monster into a running battle and calls Watch, which speeds up the clock and holds
 * everyone else back while it notes the cards. The clock has to be running for this, so tests
 * begin with EnterClock, which ends the hero's turn.
 */
#include <set>

#include "arena_test.h"

namespace game {
namespace {

using testing::Each;
using testing::ElementsAre;

class MonsterMindsTest : public ArenaTest {
public:
    /// Joins the battle under way. The spot's own monsters stay, as company that `Watch` keeps from acting.
    static Ref<BattleCharacter> Summon(int id) {
        const auto monster = Dungeon().nowBattleSpot->AddEnemy(id, 0, 1, EnumDataBattleAttr::None, 1, -1, true);
        Dungeon().nowBattleSpot->Reposition(BattleTeam::Enemy, true);
        monster->BattleReady();
        return monster;
    }

    /// The next cards that the monster plays, while nobody else gets a turn.
    static std::vector<int> Watch(Ref<BattleCharacter> monster, std::size_t count) {
        constexpr float kFastClock = 30;
        std::vector<int> played;
        // The heroes must outlast the watching, or the battle would end under the monster.
        for (const Ref<BattleCharacter> hero : Heroes()) hero->SetHP(kEndlessHP);
        TimeManager::SetScaleCooltime(kFastClock);
        while (played.size() < count && monster->IsAlive()) {
            const bool acts = RunUntil([&] {
                for (const Ref<BattleCharacter> other : Dungeon().nowBattleSpot->characters) {
                    // The others are set back on every frame, heroes included, so only the watched
                    // monster's gauge can fill.
                    if (other != monster) other->ResetCooltime(/*withAP=*/true);
                }
                return Dungeon().state() == State::Acting;
            });
            // The reserved card is read while the monster is acting, before its turn is over. The
            // list is shorter than `count` if the monster dies on the way.
            played.push_back(monster->characterUserData->reserveUseCardId);
            if (!acts || !Reach(State::Battle, 5)) throw Error("the monster is stuck");
        }
        TimeManager::SetScaleCooltime(0);
        return played;
    }

    void EnterClock() {
        Enter();
        EndTurn();
    }
};

TEST_F(MonsterMindsTest, EveryMonsterAndChestComesToPlayAllItsCards) {
    EnterClock();
    for (const GameDataCharacter& row : Tables().gameDataCharacter) {
        if (row.id < 100) continue;
        SCOPED_TRACE(row.id.value());
        const Ref<BattleCharacter> monster = Summon(row.id);
        std::set<int> unplayed(row.startCards.begin(), row.startCards.end());
        for (int turn = 0; turn < 20 && !unplayed.empty() && monster->IsAlive(); ++turn) {
            // Two turns pass at full health, then the monster drops to a third, so cards that
            // depend on either condition get their chance.
            if (turn == 2) monster->SetHP(monster->MaxHP() / 3);
            unplayed.erase(Watch(monster, 1).front());
        }
        EXPECT_THAT(unplayed, testing::IsEmpty());
        monster->SelfDead();
    }
}

TEST_F(MonsterMindsTest, AGuardStepsForwardOnlyFromBehind) {
    EnterClock();
    const Ref<BattleCharacter> guard = Summon(113);
    EXPECT_THAT(Watch(guard, 1), ElementsAre(26));
    // Once it has stepped forward, eight further cards must pass without the stance.
    EXPECT_THAT(Watch(guard, 8), Each(testing::Ne(26)));
    EXPECT_EQ(guard->line, 1);
}

TEST_F(MonsterMindsTest, AHealerWaitsForAWoundAndAWolfHowlsOnlyInCompany) {
    EnterClock();
    const Ref<BattleCharacter> patient = Monsters().front();
    const Ref<BattleCharacter> healer = Summon(112);
    EXPECT_THAT(Watch(healer, 2), Each(115));
    patient->SetHP(1);
    EXPECT_THAT(Watch(healer, 2), testing::Contains(118));
    EXPECT_GT(patient->HP(), 1);

    const Ref<BattleCharacter> wolf = Summon(106);
    EXPECT_THAT(Watch(wolf, 1), ElementsAre(110));
    for (const Ref<BattleCharacter> monster : Monsters()) {
        // The healer and the spot's own monsters all go, which leaves the wolf without company.
        if (monster != wolf) monster->SelfDead();
    }
    EXPECT_THAT(Watch(wolf, 3), Each(109));
}

TEST_F(MonsterMindsTest, AMonsterWithNobodyToAimAtStillGivesTheTurnBack) {
    EnterClock();
    for (const Ref<BattleCharacter> hero : Heroes()) hero->AddBattleEffect(kStealthEffect, 0, 1);
    EXPECT_THAT(Watch(Summon(114), 2), Each(123));
    for (const Ref<BattleCharacter> hero : Heroes()) EXPECT_EQ(hero->HP(), kEndlessHP);
}

// Card 144 after the restart follows the 143 from before it, and 141 after 146 closes the round of
// six. The bear plays 137 once and then alternates 138 and 139. Watching one boss holds the other
// back, so neither loses its place.
TEST_F(MonsterMindsTest, RestoredBossesGoOnWhereTheyWere) {
    EnterClock();
    EXPECT_THAT(Watch(Summon(301), 3), ElementsAre(141, 142, 143));
    EXPECT_EQ(WithId(301)->characterUserData->nowAttr, EnumDataBattleAttr::Ice);
    const Ref<BattleCharacter> bear = Summon(202);
    bear->SetHP(bear->MaxHP() / 3);
    EXPECT_THAT(Watch(bear, 2), ElementsAre(137, 138));
    RunSeconds(0.2f);

    PauseAndReboot();
    TimeManager::SetScaleCooltime(0);
    ASSERT_TRUE(Reach(State::Battle));
    EXPECT_THAT(Watch(WithId(202), 3), ElementsAre(139, 138, 139));
    EXPECT_THAT(Watch(WithId(301), 4), ElementsAre(144, 145, 146, 141));
    EXPECT_EQ(WithId(301)->characterUserData->nowAttr, EnumDataBattleAttr::Magic);
}

}  // namespace
}  // namespace game
