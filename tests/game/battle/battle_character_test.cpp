/*
 * Plays real fights through the shared battle fixture and checks what becomes of a character as
 * turns end, counterattacks land, fighters die, revive, walk or return from the pool, and the game
 * is saved and reloaded. A test usually puts a fighter into some state with AddBattleEffect, SetHP
 * or Kill, lets the dungeon run with Reach, RunUntil or RunSeconds, and then reads the character,
 * its user data or its display. Hero() without an index is the character whose turn it is, while
 * Hero(1) and Hero(2) are waiting. After a reboot the tests look fighters up again instead of
 * using references taken before it.
 */
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_item.h"
#include "game/battle/cards/card.h"
#include "game/battle/fight_test.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/battle/hud/ui_character_status_bar.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/system_manager.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BattleCharacterTest : public FightTest {
public:
    // Ends the turn by clearing the selected character, without a tap on the HUD button.
    static void EndTurn() { Dungeon().SelectedCharacter(nullptr); }

    /// The turn's hero plays the plainest attack there is.
    static void Attack(Ref<BattleCharacter> target) { Dungeon().UseCard(Dungeon().CreateCard(2, Hero()), target); }

    // The HP outlasts the blows of these tests, and gives a known number to compare with when a
    // fighter should not have been hit yet.
    static void Toughen(Ref<BattleCharacter> character) { character->SetHP(5000); }

    // Lists a drop by the id of its equipment piece if it holds one and by its plain item id
    // otherwise. The order is that of dropItems, so two results are equal only when the same loot
    // comes in the same order.
    static std::vector<int> LootOf(Ref<BattleCharacter> monster) {
        std::vector<int> ids;
        for (const Ref<BattleItem> item : monster->dropItems) {
            const auto& piece = item->dropItemData->equipItemData;
            ids.push_back(piece ? piece->id : item->itemId);
        }
        return ids;
    }
};

TEST_F(BattleCharacterTest, AFrozenHeroWithAFullGaugeGainsItsAPOnce) {
    const Ref<BattleCharacter> hero = Hero(1);
    // The arguments are the effect's id, its duration in seconds and its value, so this freeze
    // lasts half a second.
    hero->AddBattleEffect(kFreeze, 0.5f, 1);
    hero->characterUserData->cooltime = hero->characterUserData->cooltimeMax;
    // With the other two gauges reset, the frozen hero is the one due for the next hero's turn.
    for (const int other : {0, 2}) Hero(other)->ResetCooltime(/*withAP=*/true);
    EndTurn();
    ASSERT_TRUE(RunUntil([&] { return Dungeon().turnCharacter == hero; }));
    // The gauge is already full while the freeze holds. If AP were granted again on each frame
    // until the thaw, the count would exceed a single apGetCount.
    EXPECT_EQ(hero->APCount(), hero->characterUserData->apGetCount);
}

TEST_F(BattleCharacterTest, DrawingFromAnEmptyDeckHurtsMoreEachTimeUnlessTheHandIsFull) {
    const Ref<BattleCharacter> hero = Hero(1);
    // The deck keeps a count per entry, so it is emptied by zeroing the counts. The entries and
    // the cards in hand stay as they are.
    for (const auto& entry : hero->characterUserData->cardDeck) entry->size = 0;
    std::vector<int> losses;
    for (int i = 0; i < 5; ++i) {
        const int before = hero->HP();
        hero->GetCard(/*isShowDisplay=*/false, /*isAutoHide=*/true);
        losses.push_back(before - hero->HP());
    }
    // The loss starts at 4 and grows by 3 with each draw. The fifth draw is the full-hand case: it
    // costs nothing, although the deck is just as empty.
    EXPECT_THAT(losses, ElementsAre(4, 7, 10, 13, 0));
}

TEST_F(BattleCharacterTest, MarkedCardsReturnToTheDeckWhenTheTurnEnds) {
    const Ref<BattleCharacter> hero = Hero();
    // This has to be a copy, because hasCards itself shrinks when the turn ends.
    const std::vector<Ref<Card>> hand = hero->hasCards;
    const int deck = hero->characterUserData->GetDeckCardCount();
    // Marking a card a second time takes the mark off. Card 1 is named twice and so stays with the
    // unmarked card 3, while cards 0 and 2 go back and the deck grows by two.
    for (const int index : {0, 1, 2, 1}) hero->ReserveChangeCard(hand.at(index));
    EndTurn();
    EXPECT_THAT(hero->hasCards, ElementsAre(hand[1], hand[3]));
    EXPECT_THAT(hero->characterUserData->cardHandIds, ElementsAre(hand[1]->id, hand[3]->id));
    EXPECT_EQ(hero->characterUserData->GetDeckCardCount(), deck + 2);
}

TEST_F(BattleCharacterTest, ACounterAttackComesOnceAndIsNotAnswered) {
    const Ref<BattleCharacter> monster = Monster();
    // The monster's reserved card must come through the counterattack unchanged, so it is noted
    // before the fight starts.
    const int reserved = monster->characterUserData->reserveUseCardId;
    // Both sides carry the riposte. Without it on the hero, the test could not tell whether a
    // counterattack is itself answered.
    for (const auto fighter : {Hero(), monster}) {
        Toughen(fighter);
        fighter->AddBattleEffect(kRiposte, 0, 1);
    }
    int blows = 0;
    SystemManager::Instance().onHitEnemy.Subscribe(monster, [&](auto, auto) { ++blows; });
    Attack(monster);
    // Adds a second hit on the monster to the one from the card, before any counterattack has
    // begun.
    Strike(Hero(), monster, 1);
    ASSERT_TRUE(Reach(State::CounterAttack, 10));
    // At this point the counterattack state has been entered but its blow has not landed, so the
    // hero is still at full HP. The loss shows only once the next turn is reached.
    EXPECT_EQ(Hero()->HP(), 5000);
    ASSERT_TRUE(Reach(State::Turn, 10));
    EXPECT_LT(Hero()->HP(), 5000);
    // The card and the direct strike make two. A third would be the hero's riposte answering the
    // counterattack.
    EXPECT_EQ(blows, 2);
    EXPECT_EQ(monster->characterUserData->reserveUseCardId, reserved) << "its gauge would never run again";
    // The handler holds a reference to the local blows, and the manager is a singleton that
    // outlives this function, so the handler has to be removed before the function returns.
    SystemManager::Instance().onHitEnemy.Unsubscribe(monster);
}

TEST_F(BattleCharacterTest, TheTurnGoesOnWhenWhoeverWouldCounterAttackHasDied) {
    Toughen(Monster());
    Monster()->AddBattleEffect(kRiposte, 0, 1);
    Attack(Monster());
    // Waits for the flag isCounterAttackState, while the next test waits for State::CounterAttack,
    // so a death is tried at both signals.
    ASSERT_TRUE(RunUntil([] { return Dungeon().isCounterAttackState; }));
    Kill(Monster());
    EXPECT_TRUE(Reach(State::Turn, 10));
}

TEST_F(BattleCharacterTest, TheTurnGoesOnWhenWhoeverWouldCounterAttackDiesAsTheCounterAttackComesDue) {
    ASSERT_GE(Dungeon().nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy), 2) << "the battle would end";
    Toughen(Monster());
    Monster()->AddBattleEffect(kRiposte, 0, 1);
    Attack(Monster());
    ASSERT_TRUE(RunUntil([] { return Dungeon().state() == State::CounterAttack; }));
    Kill(Monster());
    EXPECT_TRUE(Reach(State::Turn, 10));
}

TEST_F(BattleCharacterTest, AHeroFelledByACounterAttackLeavesItsTurnAndTheGameCanStillBePaused) {
    const Ref<BattleCharacter> hero = Hero();
    // With one HP left, the answering blow is certain to be a matter of life and death for the
    // hero whose turn it is.
    hero->SetHP(1);
    Toughen(Monster());
    Monster()->AddBattleEffect(kRiposte, 0, 1);
    Attack(Monster());
    // The hero that held the turn is dead, so the fight is expected back in State::Battle and not
    // in State::Turn.
    ASSERT_TRUE(Reach(State::Battle, 10));
    ASSERT_TRUE(hero->IsDead());
    EXPECT_TRUE(Dungeon().panelBattle->pauseButton->GetObject()->IsActiveInHierarchy());

    // The hero is brought back alive before its status bar is examined. After OverUI(false) a bar
    // that still shows would be left over from the interrupted turn.
    hero->Restore(1);
    hero->OverUI(false);
    EXPECT_FALSE(hero->Display->canvas->statusBar->GetObject()->IsActiveSelf()) << "it is still shown as in its turn";
}

TEST_F(BattleCharacterTest, AHeroWhoWasDownInTheSaveIsRevivedWithItsHand) {
    const Ref<BattleCharacter> fallen = Hero(1);
    while (fallen->GetCard(/*isShowDisplay=*/false, /*isAutoHide=*/true)) continue;
    // The draws above go on until GetCard returns nothing, so the hand is as large as it can get.
    // Ids are kept instead of cards, because they can still be compared after the reboot.
    const std::vector<int> hand = fallen->characterUserData->cardHandIds;
    Kill(fallen);
    PauseAndReboot();
    ASSERT_TRUE(Reach(State::Turn));

    // Hero(1) is looked up anew, since fallen was taken before the reboot. The cards are expected
    // back in hand in their old order.
    Hero(1)->AddBattleEffect(kRevive, 0, 5);
    std::vector<int> held;
    for (const Ref<Card> card : Hero(1)->hasCards) held.push_back(card->id);
    EXPECT_EQ(held, hand);
}

TEST_F(BattleCharacterTest, ARevivedMonsterTakesItsLootBackAndFightsOn) {
    const Ref<BattleCharacter> monster = Monster();
    Kill(monster);
    // Gives the loot time to drop, so that the revival has items on the ground to take back.
    RunSeconds(3.5f);
    Shot("loot");
    const std::vector<int> loot = LootOf(monster);
    ASSERT_FALSE(loot.empty());

    monster->AddBattleEffect(kRevive, 0, 5);
    RunFrames(5);
    EXPECT_FALSE(FindActiveComponent<BattleItem>());
    // A monster needs a reserved card to act again, so a value of zero here would mean it came
    // back unable to fight.
    EXPECT_NE(monster->characterUserData->reserveUseCardId, 0);
    EXPECT_TRUE(monster->Display->canvas->statusBar->GetObject()->IsActiveInHierarchy());
    Kill(monster);
    RunSeconds(2.1f);
    // A fresh roll at the second death could give other items. Equality shows that the first loot
    // is carried over.
    EXPECT_EQ(LootOf(monster), loot);
}

TEST_F(BattleCharacterTest, LootStillToFallIsNotLostWhenTheLastMonsterRemovesItself) {
    Kill(Monster(0));
    // No frame runs between the two deaths, so the first monster's loot is still pending when the
    // battle is decided. The monster that removes itself leaves no loot of its own.
    Monster(1)->SelfDead();
    EXPECT_TRUE(Dungeon().IsBattleDecided());
    EXPECT_THAT(LootOf(Monster(0)), testing::Not(IsEmpty()));
    EXPECT_THAT(LootOf(Monster(1)), IsEmpty());
}

TEST_F(BattleCharacterTest, ASavedBattleComesBackWithNothingLostOrDoubled) {
    Wear(Hero(1), 1, 10008);
    // The diamond effect also moves the hero to the front line, which gives the comparison of line
    // something to detect.
    Hero(1)->AddBattleEffect(kDiamond, 9, 100);
    Monster(1)->AddBattleEffect(kSlow, 4, 0.5f);
    Kill(Monster(0));
    RunSeconds(2.1f);
    // Each call looks the fighters up again, so the second one reads the characters built after
    // the reboot. The tuple stores copies, which keeps the first result from changing along with
    // the game.
    const auto facts = [] {
        return std::tuple(SavedEffects(Hero(1)), Hero(1)->usedBattleEffects.size(), Hero(1)->stats(), Hero(1)->HP(),
                          Hero(1)->line, Hero(1)->eqippedVornStones.size(), Hero()->hasCards.size(), Hero()->APCount(),
                          SavedEffects(Monster(1)), Monster(1)->characterUserData->cooltime, LootOf(Monster(0)));
    };
    const auto before = facts();
    PauseAndReboot();
    ASSERT_TRUE(Reach(State::Turn));
    EXPECT_EQ(facts(), before);
}

TEST_F(BattleCharacterTest, HeroesComeBackWholeForTheNextRun) {
    Wear(Hero(), 1, 10018);
    // Freeze stops the animator and the diamond effect changes the line, so the checks on speed
    // and line below have something to undo.
    for (const int effect : {kFreeze, kDiamond, kStealth}) Hero()->AddBattleEffect(effect, 9, 1);
    Kill(Hero(1));
    Hero(2)->Warp();
    Hero(2)->SetActive(false);
    Dungeon().GoTitle();
    ASSERT_TRUE(Reach(State::Title));

    EXPECT_FALSE(FindActiveComponent<BattleEffect>());
    for (const Ref<BattleCharacter> hero : Dungeon().characters) {
        // Newly built user data serves as the yardstick: it has base stats without gear, effects
        // or upgrades.
        EXPECT_EQ(hero->stats(), UserDataCharacter(hero->ID(), BattleTeam::My).stats);
        EXPECT_EQ(hero->HP(), hero->MaxHP());
        EXPECT_EQ(hero->line, 0);
        EXPECT_EQ(hero->animator->speed, 1);
        EXPECT_NE(hero->animator->CurrentState().name, "Dead");
        EXPECT_EQ(hero->GetTransform()->LocalScale().x, 1);
        EXPECT_TRUE(hero->rootMeshObject->IsActiveInHierarchy());
        EXPECT_THAT(hero->eqippedVornStones, IsEmpty());
        EXPECT_THAT(hero->hasCards, IsEmpty());
    }
}

TEST_F(BattleCharacterTest, ATapShowsAMonstersDetailsForAWhileAndALongPressUntilItEnds) {
    RunSeconds(1);
    const Ref<Object> details = Monster()->Display->canvas->enemyMethodText->GetObject();
    const Vec2 point =
        pointer::ScreenPointOf(Monster()->GetHandlerTransform(BattleCharacter::HandlerKind::Center)->GetObject());
    pointer::Tap(point);
    RunSeconds(1.5f);
    EXPECT_TRUE(details->IsActiveSelf());
    // The details are still up 1.5 seconds after the tap and gone at 2.2, so the time limit lies
    // between the two.
    RunSeconds(0.7f);
    EXPECT_FALSE(details->IsActiveSelf());

    pointer::Press(point);
    // Three seconds is longer than a tap keeps the details open, so here it is the held press that
    // does it. On release they must vanish at once, as no frame runs before the check.
    RunSeconds(3);
    EXPECT_TRUE(details->IsActiveSelf());
    pointer::Release();
    EXPECT_FALSE(details->IsActiveSelf());
}

TEST_F(BattleCharacterTest, AWalkAlwaysReportsItsEnd) {
    const Ref<BattleCharacter> hero = Hero(1);
    const Vec3 home = hero->savePosition;
    int arrivals = 0;
    const auto count = [&](Ref<BattleCharacter>) { ++arrivals; };
    // The hero already stands at its goal. The callback must come even so, or whoever waits for
    // the arrival would wait forever.
    hero->Move(home, {}, count);
    EXPECT_TRUE(RunUntil([&] { return arrivals == 1; }, 1)) << "already there";

    hero->Move(home + Vec3{4, 0, 0}, {}, count);
    RunFrames(10);
    hero->Move(home, {}, count);
    // Throws the hero off its path while it walks home. It must still end up at home.
    hero->GetTransform()->SetPosition(home + Vec3{-6, 0, 2});
    // One arrival is from the first walk, one from the walk that was replaced and one from its
    // replacement.
    EXPECT_TRUE(RunUntil([&] { return arrivals == 3; }, 5)) << "replaced, then teleported";
    EXPECT_NEAR(Distance(hero->GetTransform()->Position(), home), 0, 0.01f);
}

TEST_F(BattleCharacterTest, ASpotLinesEnemiesUpAndAPooledMonsterStartsAfresh) {
    BattleSpot& spot = *Dungeon().nowBattleSpot;
    const Ref<BattleCharacter> first = Monster();
    const int id = first->ID();
    // Dividing by the body scale gives the offset at scale 1. The monster is spawned again at
    // scale 2, so twice this height is expected later.
    const Vec3 marks = first->Display->rootUI->LocalPosition() / first->characterUserData->bodyScale;
    first->AddBattleEffect(kDiamond, 9, 1);
    Kill(first);
    spot.End();
    // The three heroes' records remain, so ending the spot has removed those of the monsters.
    EXPECT_EQ(CurrentRun().characters.size(), 3u);

    const Ref<BattleCharacter> again = spot.AddEnemy(id, 0, /*level=*/5, Attr::None, /*bodyScale=*/2, 0, true);
    spot.Reposition(BattleTeam::Enemy, /*useRotation=*/true);
    RunSeconds(3);
    // The checks below mean something only if the pool hands back the very object that died, hence
    // the assertion.
    ASSERT_EQ(again, first);
    EXPECT_TRUE(again->GetObject()->IsActiveSelf() && again->IsAlive() && again->Display->canvas);
    // Level 1 has no upgrades, so level 5 amounts to four.
    EXPECT_EQ(again->characterUserData->UpgradeCountStat(), 4);
    EXPECT_EQ(again->line, 0);
    EXPECT_NEAR(again->Display->rootUI->LocalPosition().y, marks.y * 2, 0.001f);
    EXPECT_NEAR(spot.GetTransform()->InverseTransformPoint(again->savePosition).z, spot.enemyDistance, 0.01f);
    // A dot product below -0.9 means that the monster faces against the spot's forward direction,
    // to within about 26 degrees.
    EXPECT_LT(Dot(again->GetTransform()->Forward(), spot.GetTransform()->Forward()), -0.9f);
}

}  // namespace
}  // namespace game
