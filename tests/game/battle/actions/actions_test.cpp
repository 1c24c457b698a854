/*
 * Runs battle actions from short YAML step lists and checks what they leave behind in a live
 * battle. The steps become the first state of a small graph, which runs either as a card that the
 * first hero plays at the beetle or as the beetle's own mind. Card tests that need data, effects
 * or targeting describe them with SetRow first, because the graph is handed the fixture's row when
 * it starts. Results are then read from the graph's state name and variables, or from the
 * characters themselves. Each test begins in a hero's turn with the gauges stopped.
 */
#include "arena_test.h"
#include "engine/animation/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/data/yaml.h"
#include "engine/graph/graph_runner.h"
#include "game/battle/actions/card_fsm.h"
#include "game/battle/bullet.h"
#include "game/battle/cards/card.h"
#include "game/core/object_pool.h"

namespace game {
namespace {

class ActionsTest : public ArenaTest {
public:
    ActionsTest() {
        // The battle has to be entered first, because the cast is looked up among the characters
        // on its spot, and WithId throws when one is missing.
        Enter();
        hero = Heroes().front();
        beetle = WithId(107);
        moth = WithId(103);
    }

    /// A graph that runs `steps` and rests in Done, unless an event takes it to Yes or No.
    Ref<GraphRunner> MakeGraph(const std::string& steps) {
        // The runner is spawned disabled, so the steps wait until AsCard starts them or AsMind
        // moves the graph elsewhere. Events can only lead to the states named here, and the steps
        // store into the variables declared here.
        return Spawn(
                   "{CardFSM: {}, GraphRunner: {enabled: false, graph: {variables: [owner, target, targets, card, n], "
                   "states: {Steps: [" +
                   steps +
                   "], Done: [PMCAMultiAttack], Yes: [PMCAMultiAttack], "
                   "No: [PMCAMultiAttack]}}}}")
            ->GetComponent<GraphRunner>();
    }

    /// As the graph of the card in `row`, played by `hero` at `beetle`.
    Ref<GraphRunner> AsCard(const std::string& steps) {
        const Ref<GraphRunner> runner = MakeGraph(steps);
        const auto card = runner->GetComponent<CardFSM>();
        // The card gets the address of `row`, which is a member so that it outlives the graph's
        // run within the test.
        card->Init(hero, nullptr, nullptr, &row);
        card->Run(beetle, [this](Ref<CardFSM>) { ++ends; });
        // Two frames are enough for immediate steps to reach Done, Yes or No. Tests of slower
        // actions run on from here.
        RunFrames(2);
        return runner;
    }

    /// As the beetle's own graph.
    Ref<GraphRunner> AsMind(const std::string& steps) {
        const auto runner = beetle->GetComponent<GraphRunner>();
        // The beetle's mind is off while its graph is replaced and on again afterwards, so that
        // the new steps start afresh.
        runner->SetEnabled(false);
        runner->graph = MakeGraph(steps)->graph;
        runner->SetEnabled(true);
        RunFrames(2);
        return runner;
    }

    static Ref<BattleCharacter> TargetOf(Ref<GraphRunner> runner) {
        return runner->GetVariable<Ref<BattleCharacter>>("target");
    }

    void SetRow(std::string_view yaml) { row = FromValue<GameDataCard>(ParseYaml(yaml, "row"), {.strict = true}); }

    Ref<BattleCharacter> hero;
    Ref<BattleCharacter> beetle;
    Ref<BattleCharacter> moth;
    GameDataCard row;
    // Counts the callbacks of all cards started by AsCard and is not reset between them.
    int ends = 0;
};

// With an Attack of 15, index 0 gives 0.05 * 15 = 0.75, which is cut to 0. Index 2 gives 1.5 * 15
// = 22.5, cut to 22, as no effect stands at that index. Index 1 has the same power, but the
// attribute of effect 20 halves it against Ice: 11.25, cut to 11.
TEST_F(ActionsTest, AHitTruncatesItsPowerAndTakesTheAttributeOfTheEffectAtItsIndex) {
    SetRow(
        "{attr: Physics, battleEffect: [{}, {id: 20}], data: [{useStat: Attack, value: 0.05},"
        " {useStat: Attack, value: 1.5}, {useStat: Attack, value: 1.5}]}");
    hero->characterUserData->stats[EnumDataStat::Attack] = 15;
    beetle->characterUserData->nowAttr = EnumDataBattleAttr::Ice;
    for (const auto& [index, damage] : {std::pair{"0", 0}, {"1", 11}, {"2", 22}}) {
        const int before = beetle->HP();
        AsCard(std::string("PMCASingleAttack: {attackIndex: ") + index + "}");
        EXPECT_EQ(before - beetle->HP(), damage) << index;
    }
}

// The rate of 0 comes before the rate of 1 on purpose: an effect that fails its roll must not end
// the list for those after it.
TEST_F(ActionsTest, EffectsAreRolledOneByOne) {
    SetRow("{battleEffect: [{}, {id: 5, rate: 0, usingTime: 0, value: 2}, {id: 6, rate: 1, usingTime: 0, value: 9}]}");
    EXPECT_EQ(AsCard("PMCABattleEffects")->StateName(), "Done");
    EXPECT_FALSE(beetle->FindBattleEffect(5));
    EXPECT_TRUE(beetle->FindBattleEffect(6));
}

// Without an owner the beetle gains the effect's flat value, 1 + 3 = 4. With one it gains the data
// entry's 2 times Attack in place of the 3, not on top of it.
TEST_F(ActionsTest, ARechargeScalesByTheOwnersStatOnlyWhenItNamesOne) {
    SetRow("{data: [{useStat: Attack, value: 2}], battleEffect: [{id: 1, rate: 1, usingTime: 0, value: 3}]}");
    beetle->SetHP(1);
    AsCard("PMCABattleEffectRecharge");
    EXPECT_EQ(beetle->HP(), 4);
    AsCard("PMCABattleEffectRecharge: {owner: owner}");
    EXPECT_EQ(beetle->HP(), 4 + 2 * hero->GetStatValue(EnumDataStat::Attack));
}

// With useCardTargeting off, the array holds the monsters in the order of Monsters(), so the
// beetle's index can be compared directly. There are three of them, so index 3 is the first one
// out of range. Each AsCard call has a fresh graph, which is why the array is filled again every
// time.
TEST_F(ActionsTest, AnArrayOfTargetsCanBeSearchedAndEmptied) {
    SetRow("{target: {team: EnemyTeam, method: Line, mos: None}}");
    const Characters monsters = Monsters();
    const std::string all = "PMCAGetTargets: {useCardTargeting: false}, ";
    const std::string find = "PMCATargetsArrayFindIndex: {targetIndex: n, indexOutEvent: No}";
    EXPECT_EQ(AsCard(all + find)->GetVariable<int>("n"), std::ranges::find(monsters, beetle) - monsters.begin());
    EXPECT_EQ(AsCard(all + find)->StateName(), "Done");
    EXPECT_EQ(AsCard(all + "PMCATargetsArrayRemove, " + find)->StateName(), "No");
    EXPECT_EQ(AsCard(all + "PMCATargetArrayGet: {index: 3, indexOutEvent: No}")->StateName(), "No");

    // Here the card's own Line targeting fills the array with the beetle alone, so drawing one
    // target and removing it leaves a count of 0.
    const auto front = AsCard(
        "PMCAGetTargets, PMCARandomTarget: {targetsArray: targets, isArrayRemove: true}, "
        "PMCATargetsArrayCountTest: {count: 0, equalEvent: Yes}");
    EXPECT_EQ(TargetOf(front), beetle);
    EXPECT_EQ(front->StateName(), "Yes");
}

// PMCAFinish has already reported the end, so the second Finish must leave the count at 1. The
// later card has no such step and is recycled before it reports: its bullet goes with it, and the
// count still stays at 1.
TEST_F(ActionsTest, ACardReportsItsEndOnceAndOneCutShortTakesItsPropsAlong) {
    AsCard("PMCAFinish")->GetComponent<CardFSM>()->Finish();
    EXPECT_EQ(ends, 1);

    const auto cut = AsCard("PMCAAttachObject: {objectTemplate: /battle/bullets/fire, isAttach: false, saveObject: n}");
    EXPECT_TRUE(FindActiveComponent<Bullet>());
    Recycle(cut);
    RunFrames(2);
    EXPECT_FALSE(FindActiveComponent<Bullet>());
    EXPECT_EQ(ends, 1);
}

// The beetle has the lowest HP but is excluded, and allies at full health don't count, hence No.
// One missing point is then enough to make the moth the answer.
TEST_F(ActionsTest, TheFindersGoByHPRateAndPreferTheFirstOfEquals) {
    const std::string lowest = "PMCAGetTargetLowHP: {targetTeam: MyTeam, includeSelf: false, eventNone: No}";
    beetle->SetHP(1);
    EXPECT_EQ(AsMind(lowest)->StateName(), "No");
    moth->SetHP(moth->MaxHP() - 1);
    EXPECT_EQ(TargetOf(AsMind(lowest)), moth);
    // Teams are relative to the one who asks: the beetle's EnemyTeam is the heroes, whom the
    // dungeon lists as MyTeam. They are unhurt and therefore equal, so the first wins.
    EXPECT_EQ(TargetOf(AsMind("PMCAGetTargetHighHP: {targetTeam: EnemyTeam}")),
              Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::MyTeam).front());
    EXPECT_EQ(TargetOf(AsMind("PMCAFindBattleEffectCard: {effectType: Buff, useCard: card}, "
                              "PMCAGetTarget: {useCard: card, targetIncludeSelf: false}")),
              beetle);
}

TEST_F(ActionsTest, AReservedCardIsKeptAndAFrontLinerWithOnlyTheStanceTakesIt) {
    // Returns the chosen card and clears the reservation to 0. Without that the next selection
    // would find a card already reserved and keep it.
    const auto select = [&](const std::string& how) {
        AsMind("PMCASelectCard: {useCard: card, " + how + "}");
        return std::exchange(beetle->characterUserData->reserveUseCardId, 0);
    };
    beetle->ReserveUseCard(111);
    EXPECT_EQ(select("mode: Index, modeValue: 0"), 111);
    EXPECT_EQ(select("mode: RandomAndIndexOver, modeValue: 2"), 26);
    // The last used card and the stance, 26, must both stay out of the draw, leaving 112. Twenty
    // draws make it very unlikely that a wrong candidate goes unnoticed.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(select("mode: Random, lastUsedCardId: 111"), 112);

    std::erase_if(beetle->hasCards, [](Ref<Card> card) { return card->id != 26; });
    EXPECT_EQ(select("mode: Random"), 26);
}

// The hero's turn holds the monster back although it has AP, so the graph is still in Steps after
// half a second. Since the gauges stand still, ending the turn is what releases it, not more AP.
TEST_F(ActionsTest, AMonsterWaitsForItsCardsCostAndForTheClock) {
    const auto mind = AsMind("PMCAGetCard: card, PMCAWaitAP: {savedAP: 4, useCard: card}");
    beetle->AddAPCount(1, false);
    RunSeconds(0.5f);
    EXPECT_EQ(mind->StateName(), "Steps");
    Dungeon().SelectedCharacter(nullptr);
    EXPECT_TRUE(Reach(State::Acting, 2));
    EXPECT_EQ(beetle->state, BattleCharacter::State::Action);
}

// The beetle is set to exactly 1 AP. That fails savedAP: 2 by itself, but passes once a card is
// named, because the card's cost then counts instead. The step strings leave their last brace open
// for `answers` to close. The PMCAFinishCard case spends the AP and so has to stay last.
TEST_F(ActionsTest, TheChecksAnswerByTheMonsterAndItsCard) {
    beetle->AddAPCount(1 - beetle->APCount(), /*withCooltimeFull=*/false);
    const std::string curl = "PMCAFindBattleEffectCard: {effectType: Buff, useCard: card}, ";
    const std::string cure = "PMCAFindBattleEffectCard: {effectType: Heal, useCard: card}, ";
    const std::pair<std::string, const char*> cases[] = {
        {"PMCACheckReady: {", "Yes"},
        {"PMCACheckAP: {savedAP: 1, ", "Yes"},
        {"PMCACheckAP: {savedAP: 2, ", "No"},
        {curl + "PMCACheckAP: {savedAP: 2, useCard: card, ", "Yes"},
        {curl + "PMCACheckCard: {useCard: card, ", "Yes"},
        {cure + "PMCACheckCard: {useCard: card, ", "No"},
        {curl + "PMCACheckBattleEffect: {useCard: card, effectType: Buff, ", "Yes"},
        {curl + "PMCACheckBattleEffect: {useCard: card, effectType: Heal, ", "No"},
        {"PMCAFinishCard, PMCACheckAP: {savedAP: 1, ", "No"},
    };
    const std::string answers = "eventYes: Yes, eventNo: No}";
    for (const auto& [steps, answer] : cases) EXPECT_EQ(AsMind(steps + answers)->StateName(), answer) << steps;

    beetle->SetStateAction();
    EXPECT_EQ(AsMind("PMCACheckReady: {" + answers)->StateName(), "No");
}

// Each blow takes 15, and the totals are counted from kEndlessHP: 15 after the first card, 30
// after the second. A card that struck twice would already show 30 in the first round.
TEST_F(ActionsTest, AWeakAttackStrikesOnceFromItsAnimation) {
    hero->characterUserData->stats[EnumDataStat::Attack] = 20;
    beetle->characterUserData->stats[EnumDataStat::Armor] = 250;
    beetle->SetHP(kEndlessHP);
    for (const int total : {15, 30}) {
        const int before = beetle->HP();
        AsCard("PMCAWeakAttack");
        EXPECT_EQ(beetle->HP(), before) << "the blow has a wind-up";
        RunSeconds(3);
        EXPECT_EQ(kEndlessHP - beetle->HP(), total);
    }
}

// The variable `n` holds a different type from case to case, such as a Transform, a Vec3 or a
// Bullet, so each check reads it by the type that its action stored. The cases share one beetle,
// and the second PMCAStun undoes the first.
TEST_F(ActionsTest, TheStagingActionsShowWhatTheyAreToldAndFinish) {
    SetRow("{target: {team: EnemyTeam, method: All, mos: Sky}}");
    const auto prop = [](Ref<GraphRunner> runner) { return runner->GetVariable<Ref<Transform>>("n"); };
    const auto place = [](Ref<Component> component) { return component->GetTransform()->Position(); };
    const auto isNear = [](Vec3 a, Vec3 b) { return Distance(a, b) < 0.01f; };
    const std::string spawn = "PMCASpawnObject: {spawnTemplate: /battle/bullets/fire, storeObject: n, ";
    const std::pair<std::string, std::function<bool(Ref<GraphRunner>)>> cases[] = {
        {"PMCAStun: {isStun: true}", [&](auto) { return beetle->animator->GetBool("IsTired"); }},
        {"PMCAStun", [&](auto) { return !beetle->animator->GetBool("IsTired"); }},
        {"PMCAEnemiesCenterPosition: {centerPosition: n}",
         [&](Ref<GraphRunner> runner) {
             // The centre is the mean of three monsters, so three times the centre is compared
             // with the sum of their positions.
             return isNear(runner->GetVariable<Vec3>("n") * 3, place(beetle) + place(moth) + place(WithId(101)));
         }},
        {spawn + "position: [1, 2, 3]}",
         [&](auto runner) {
             return isNear(place(prop(runner)), {1, 2, 3});
         }},
        {spawn + "spawnPoint: target, position: [0, 2, 0]}",
         [&](auto runner) {
             // With a spawn point the position is an offset from it, here 2 above the beetle, and
             // the beetle's facing is taken over too.
             return isNear(place(prop(runner)), place(beetle) + Vec3{0, 2, 0}) &&
                    isNear(prop(runner)->Forward(), beetle->GetTransform()->Forward());
         }},
        {spawn + "}, PMCATweenScale: {target: n, scale: [2, 3, 4], time: 0.1}",
         [&](auto runner) {
             return isNear(prop(runner)->LocalScale(), {2, 3, 4});
         }},
        {spawn + "}, PMCABulletCollision: {bullet: n}",
         [&](Ref<GraphRunner> runner) {
             const auto& bursts = runner->GetVariable<Ref<Bullet>>("n")->explosionObjects;
             return bursts.size() == 1 && bursts[0]->GetTransform()->Parent() == beetle->GetTransform();
         }},
        {"PMCASetDungeonCameraPriority: {dungeonCameraKind: Action, priority: 7}",
         [](auto) { return Dungeon().GetCMCamera(CMCameraKind::Action)->priority == 7; }},
    };
    for (const auto& [steps, isShown] : cases) {
        const Ref<GraphRunner> runner = AsCard(steps);
        // Longer than the 0.1 seconds of the tween, so that it has reached its final scale.
        RunSeconds(0.2f);
        EXPECT_EQ(runner->StateName(), "Done") << steps;
        EXPECT_TRUE(isShown(runner)) << steps;
    }
}

}  // namespace
}  // namespace game
