/*
 * Plays the cards of the game's tables in a live battle and checks that each one hands control
 * back in time. The broad tests go through the whole table: the battle is refreshed, a target is
 * aimed at as a player would, and the card runs until the dungeon is in its former state again.
 * Comparing the characters' numbers before and after shows whether the card did anything. The
 * remaining tests look at single cards whose hits or deaths fall in a critical order.
 */
#include <fmt/format.h>

#include "arena_test.h"
#include "game/battle/bullet.h"
#include "game/battle/cards/card.h"

namespace game {
namespace {

constexpr float kLongestCardSeconds = 3.5f;

class EveryCardTest : public ArenaTest {
public:
    /// Whoever owns the card on that side, or else its slowest, who has armor to throw.
    static Ref<BattleCharacter> UserOf(const GameDataCard& card, const Characters& side) {
        // Both the starting cards and those gained later count as owned. The fallback takes the
        // last of the side, which therefore must not be empty.
        const auto owner = std::ranges::find_if(side, [&](Ref<BattleCharacter> character) {
            const GameDataCharacter& row = *character->characterGameData;
            return std::ranges::count(row.startCards, card.id.value()) +
                   std::ranges::count(row.getCards, card.id.value());
        });
        return owner == side.end() ? side.back() : *owner;
    }

    /// The user's side is wounded and the other can't die.
    static void Refresh(Ref<BattleCharacter> user) {
        for (const Ref<BattleCharacter> character : Dungeon().nowBattleSpot->characters) {
            character->dropId = -1;
            character->GetObject()->SetActive(true);
            // The dead are restored before the effects and HP are set, so that everyone ends up in
            // the same condition. Half health leaves room for a healing card to show.
            if (character->IsDead()) character->Restore(1);
            character->ResetBattleEffectsAndAttr(/*withProvoke=*/true, /*isStatUpdate=*/true);
            character->SetHP(character->team() == user->team() ? character->MaxHP() / 2 : kEndlessHP);
            character->characterUserData->apCount = character->IsPlayer() ? 1 : 0;
        }
        RunSeconds(0.5f);
    }

    /// As the hand would aim it.
    static Ref<BattleCharacter> Aim(const GameDataCard& card, Ref<BattleCharacter> user) {
        const EnumDataTargetMethod method = card.target.method;
        const auto team = DungeonManager::GetTargetTeam(user, card.target.team);
        const auto legal = Dungeon().GetBattleCharacters(team, method, card.target.mos, /*withoutShadow=*/true);
        const bool isDragged = method == EnumDataTargetMethod::All || method == EnumDataTargetMethod::Random;
        // A hero's card for All or Random is played without a target, as is one that has nobody
        // legal to aim at.
        if (!legal || legal->empty() || (isDragged && user->IsPlayer())) return nullptr;
        const auto other = std::ranges::find_if(*legal, [&](Ref<BattleCharacter> one) { return one != user; });
        // The list isn't empty here, so when it holds nobody else, the user is the only choice.
        return other == legal->end() ? user : *other;
    }

    /// Everything that a card can change.
    static std::vector<int> Standing() {
        std::vector<int> numbers;
        for (const Ref<BattleCharacter> one : Dungeon().nowBattleSpot->characters) {
            numbers.insert(numbers.end(), {one->HP(), static_cast<int>(one->usedBattleEffects.size())});
            // A monster's AP is entered as 0 so that its changes never count as the card's doing.
            numbers.push_back(one->IsPlayer() ? one->APCount() : 0);
        }
        return numbers;
    }

    // The state found on entry is the one that must return: Turn for a hero, Battle for a monster.
    // The loop stops as soon as it is back or after kLongestCardSeconds. A shot is taken every 15
    // frames when a name is given.
    void Play(const GameDataCard& card, Ref<BattleCharacter> user, const std::string& shotName = {}) {
        const State before = Dungeon().state();
        const Ref<Card> held = Dungeon().CreateCard(card.id, user);
        held->GetObject()->SetActive(false);
        Dungeon().UseCard(held, Aim(card, user));
        for (int frame = 1; frame * kStep < kLongestCardSeconds && Dungeon().state() != before; ++frame) {
            RunFrames();
            if (frame % 15 == 0 && !shotName.empty())
                Shot(fmt::format("{}-{:03}-{}", shotName, card.id.value(), frame / 15));
        }
        ASSERT_EQ(Dungeon().state(), before);
        // A user that survives must stand at its saved place again; one that died by its own card
        // is exempt.
        if (user->IsAlive()) EXPECT_LT(Distance(user->GetTransform()->Position(), user->savePosition), 0.1f);
    }

    void PlayAll(const Characters& side, const std::string& shotName) {
        for (const GameDataCard& card : Tables().gameDataCard) {
            SCOPED_TRACE(card.id.value());
            const Ref<BattleCharacter> user = UserOf(card, side);
            Refresh(user);
            if (card.target.method == EnumDataTargetMethod::Dead) {
                // The comparison serves as an index: 1 when the user comes first, otherwise 0, so
                // the one struck down is never the user. It happens before Standing is read, so
                // this death isn't taken for the card's effect.
                side[side[0] == user]->Damage({.Power = kEndlessHP, .deadId = 1});
            }
            const std::vector<int> before = Standing();
            // Ids below 100 are treated as heroes' cards. Card 42 is therefore photographed when a
            // hero plays it, and card 129 only when a monster does.
            ASSERT_NO_FATAL_FAILURE(Play(card, user, (card.id < 100) == user->IsPlayer() ? shotName : ""));
            // No hero flies, and a monster's AP means nothing outside its own turn.
            const bool isMoot = user->IsEnemy() && (card.target.mos == EnumDataMOS::Sky || GivesAP(card));
            if (!isMoot) EXPECT_NE(Standing(), before) << "the card did nothing";
        }
        RunSeconds(3);
        EXPECT_FALSE(FindActiveComponent<Bullet>()) << "a missile was left in the air";
    }

    // Looks at the first stat of each effect only, after making sure that there is one.
    static bool GivesAP(const GameDataCard& card) {
        return std::ranges::any_of(card.battleEffect, [](const auto& entry) {
            const auto& stats = Tables().gameDataBattleEffect[entry.id].stat;
            return !stats.empty() && stats.front().kind == EnumDataStat::AP;
        });
    }
};

TEST_F(EveryCardTest, PlayedByAHeroActsAndGivesTheTurnBack) {
    Enter();
    PlayAll(Heroes(), "hero");
}

TEST_F(EveryCardTest, PlayedByAMonsterActsAndRestartsTheClock) {
    Enter();
    EndTurn();
    PlayAll(Monsters(), "monster");
}

TEST_F(EveryCardTest, EndsWithNobodyToAimAt) {
    Enter();
    EndTurn();
    const Ref<BattleCharacter> user = Monsters().front();
    for (const GameDataCard& card : Tables().gameDataCard) {
        SCOPED_TRACE(card.id.value());
        Refresh(user);
        for (const Ref<BattleCharacter> one : Dungeon().nowBattleSpot->characters) {
            // Stealth is added after Refresh, which would clear it again.
            one->AddBattleEffect(kStealthEffect, 0, 1);
        }
        ASSERT_NO_FATAL_FAILURE(Play(card, user));
    }
}

// A plain hit is 0.8 times Attack. With the second and third doubled, the three hits make 1 + 2 +
// 2 = 5 plain ones; with only one doubled they would make 4. More than 4 therefore proves both.
TEST_F(EveryCardTest, FullCircleDoublesItsSecondAndThirdHits) {
    Enter();
    const Ref<BattleCharacter> wren = WithId(5);
    Refresh(wren);
    const Ref<BattleCharacter> foe = Aim(Tables().gameDataCard[42], wren);
    Play(Tables().gameDataCard[42], wren);
    const float plainHit = 0.8f * static_cast<float>(wren->GetStatValue(EnumDataStat::Attack));
    EXPECT_GT(kEndlessHP - foe->HP(), 4 * plainHit);
    EXPECT_EQ(foe->characterUserData->nowAttr, EnumDataBattleAttr::Lightning);
}

class EruptionTest : public ArenaTest, public testing::WithParamInterface<bool> {};

TEST_P(EruptionTest, TheLastMonsterCrumblesUnlessItWipesOutTheParty) {
    const bool isDeadly = GetParam();
    Enter();
    EndTurn();
    const Characters monsters = Monsters();
    for (const Ref<BattleCharacter> monster : monsters) {
        // The others die first, so that the one who plays the card is the last monster.
        if (monster != monsters.front()) monster->SelfDead();
    }
    // At 1 HP the heroes fall and the monster outlives them; with kEndlessHP they stand and it
    // perishes.
    for (const Ref<BattleCharacter> hero : Heroes()) hero->SetHP(isDeadly ? 1 : kEndlessHP);
    Dungeon().UseCard(Dungeon().CreateCard(129, monsters.front()), nullptr);
    ASSERT_TRUE(RunUntil([] { return Dungeon().IsBattleDecided(); }, 5));
    RunSeconds(2);
    EXPECT_EQ(monsters.front()->IsAlive(), isDeadly);
}

INSTANTIATE_TEST_SUITE_P(Deadly, EruptionTest, testing::Bool());

class LastFoeTest : public ArenaTest, public testing::WithParamInterface<int> {};

TEST_P(LastFoeTest, FallingToTheFirstOfSeveralHitsStillWinsTheBattle) {
    Enter();
    const Characters monsters = Monsters();
    for (const Ref<BattleCharacter> monster : monsters) {
        // The front monster keeps 1 HP, so the battle is still open when the card starts and its
        // first hit decides it, with further hits yet to come.
        monster == monsters.front() ? monster->SetHP(1) : monster->Damage({.Power = kEndlessHP, .deadId = 1});
    }
    Dungeon().UseCard(Dungeon().CreateCard(GetParam(), Dungeon().turnCharacter), monsters.front());
    EXPECT_TRUE(Reach(State::Clear, 15));
}

INSTANTIATE_TEST_SUITE_P(Cards, LastFoeTest, testing::Values(8, 23, 25, 42));

}  // namespace
}  // namespace game
