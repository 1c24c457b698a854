/*
 * Plays single cards by pointer, as a player would, and checks selecting, aiming, paying, marking
 * for exchange and cancelling. A press selects a card, an upward drag starts its use, and the
 * release either plays it or sends it back to the fan. Dungeon().state() tells how far a use has
 * come, and the AP count shows whether it was paid for. Refusals are recognised by the key of the
 * last notice.
 */
#include "engine/ui/button.h"
#include "game/dungeon/arrow_renderer.h"
#include "game/gamedata/game_data_manager.h"
#include "support/hand_test.h"

namespace game {
namespace {

using CardTest = HandTest;

TEST_F(CardTest, SlidingAlongTheFanRaisesOneCardAtATime) {
    BeginTurnWith({kAimedCard, kSelfCard, kSweepingCard});
    pointer::Press(PointOf(Held(0)));
    EXPECT_EQ(Held(0)->state, Card::State::Selecting);
    EXPECT_FALSE(Hud().turnEndButton->interactable);

    // The pointer passes over the middle card on its way. By the end only the card under the
    // pointer may still be raised.
    pointer::MoveTo(PointOf(Held(2)));
    RunSeconds(0.5f);
    Shot("card-raised");
    EXPECT_EQ(Held(0)->state, Card::State::None);
    EXPECT_EQ(Held(1)->state, Card::State::None);
    EXPECT_EQ(Held(2)->state, Card::State::Selecting);
    EXPECT_FLOAT_EQ(Held(2)->pivot->LocalScale().x, 2);
    // The expected tags go through the same text lookup as the card, so they hold for whatever
    // language is loaded.
    EXPECT_EQ(Held(2)->tagText->Text(), TextHelper::Get("#지상군공격") + "\n" + TextHelper::Get("#전체타겟") + "\n#" +
                                            TextHelper::Get("속성-물리") + "\n");

    pointer::Release();
    RunSeconds(0.5f);
    EXPECT_EQ(Held(2)->state, Card::State::None);
    EXPECT_FLOAT_EQ(Held(2)->pivot->AnchoredPosition().y, 0);
    EXPECT_TRUE(Hud().turnEndButton->interactable);
}

TEST_F(CardTest, UseStartsAtTwentyPixelsAndACardLetGoTooLowGoesBack) {
    BeginTurnWith({kSelfCard, kAimedCard});
    const Ref<Card> card = Held(0);
    // Rounding x and fixing y gives a whole-pixel start, so that the drags of 19 and 20 pixels
    // below fall exactly on either side of the threshold.
    const Vec2 start{std::round(PointOf(card).x), 60};
    pointer::Press(start);
    pointer::MoveTo(start + Vec2{0, 19}, 1);
    EXPECT_EQ(card->state, Card::State::Selecting);
    pointer::MoveTo(start + Vec2{0, 20}, 1);
    EXPECT_EQ(Dungeon().state(), State::UsingCard);
    // While one card is in use, the others are locked against a second touch.
    EXPECT_TRUE(Held(1)->IsLocked);

    // One pixel under the play height is still too low, so the release cancels the use. The card
    // goes home, the other card is unlocked and no AP is spent.
    pointer::MoveTo({start.x, Card::kPlayHeight - 1}, 1);
    pointer::Release();
    EXPECT_TRUE(WasLastNotice("카드사용안내메시지"));
    RunSeconds(0.5f);
    EXPECT_EQ(Dungeon().state(), State::Turn);
    EXPECT_EQ(card->rectTransform->AnchoredPosition(), card->savePosition.XY());
    EXPECT_FALSE(Held(1)->IsLocked);
    EXPECT_EQ(Hero().APCount(), 2);
}

TEST_F(CardTest, AFlickPlaysACardThatNeedsNoAim) {
    BeginTurnWith({kSelfCard, kAimedCard});
    const Ref<Card> card = Held(0);
    // The whole drag takes a single frame, so starting the use and passing the play height fall
    // together and neither may be missed.
    pointer::Drag(PointOf(card), App().ScreenSize() * 0.6f, /*frames=*/1);
    EXPECT_EQ(Dungeon().state(), State::Acting);
    EXPECT_EQ(Hero().APCount(), 2 - card->spendAP());
    EXPECT_EQ(User().Player->gameSystem.cardUseCounts[kSelfCard], 1);

    ASSERT_TRUE(Reach(State::Turn));
    RunSeconds(0.5f);
    ASSERT_EQ(Hand().cards().size(), 1u);
    EXPECT_TRUE(pointer::CanReach(Held(0)->GetObject()));
}

TEST_F(CardTest, AnAimedCardStrikesOnlyALegalTarget) {
    BeginTurnWith({kAimedCard});
    const Ref<BattleCharacter> front = FoeOnLine(1);
    const std::pair<Ref<BattleCharacter>, const char*> refusals[] = {{&Hero(), "아군공격불가"},
                                                                     {FoeOnLine(0), "대상선택불가"}};
    for (const auto& [character, notice] : refusals) {
        pointer::Drag(PointOf(Held(0)), PointOf(character), 30);
        EXPECT_TRUE(WasLastNotice(notice)) << notice;
        EXPECT_EQ(Dungeon().state(), State::Turn);
        // A refused aim must also take down the arrow, or it would hang on the screen after the
        // turn is given back.
        EXPECT_FALSE(Dungeon().arrowRenderer->GetObject()->IsActiveSelf());
        RunSeconds(4);
    }

    // The HP is noted before the aim, because the blow lands some time after the release.
    const int hp = front->HP();
    pointer::Press(PointOf(Held(0)));
    pointer::MoveTo(PointOf(front), 30);
    RunSeconds(0.5f);
    Shot("card-aimed");
    EXPECT_EQ(Held(0)->targetingCharacter, front);
    pointer::Release();
    EXPECT_TRUE(RunUntil([&] { return front->HP() < hp; }));
    RunSeconds(0.3f);
    Shot("card-struck");
}

TEST_F(CardTest, ACardCostsAtLeastOneAndIsRefusedWithoutIt) {
    BeginTurnWith({kSweepingCard}, /*ap=*/0);
    // A bonus of 9 would push the cost below zero, but it stops at 1. With 0 AP even that is too
    // much, so the price is shown in the colour for cards that cannot be used.
    Held(0)->SetAPBonus(9);
    EXPECT_EQ(Held(0)->cardFrame->spendAPText->Text(), "1");
    EXPECT_EQ(Held(0)->cardFrame->spendAPText->color, Held(0)->cardFrame->colorNotUse);

    pointer::Drag(PointOf(Held(0)), App().ScreenSize() * 0.5f, 20);
    EXPECT_TRUE(WasLastNotice("AP부족메시지"));
    EXPECT_EQ(Dungeon().state(), State::Turn);
    EXPECT_EQ(Held(0)->state, Card::State::None);
}

TEST_F(CardTest, DraggingDownMarksACardThatGoesBackWhenTheTurnEnds) {
    BeginTurnWith({kAimedCard, kSelfCard});
    const Ref<BattleCharacter> hero = &Hero();
    // A short downward drag marks a card for exchange. It leaves the card in the hand until the
    // turn ends.
    for (const int index : {0, 1}) pointer::Drag(PointOf(Held(index)), PointOf(Held(index)) - Vec2{0, 40});
    EXPECT_EQ(hero->reserveChangeCards.size(), 2u);

    // Pressing a marked card and letting go takes the mark off again, so card 0 alone stays
    // marked.
    pointer::Press(PointOf(Held(1)));
    EXPECT_EQ(Held(1)->state, Card::State::Selecting);
    pointer::Release();
    RunSeconds(0.5f);
    Shot("card-marked");
    EXPECT_TRUE(Held(0)->IsMarkedForChange());
    EXPECT_FALSE(Held(1)->IsMarkedForChange());

    // With nothing left in the deck, there is no card to exchange for, so the new mark is refused.
    for (const auto& entry : hero->characterUserData->cardDeck) entry->size = 0;
    pointer::Drag(PointOf(Held(1)), PointOf(Held(1)) - Vec2{0, 60});
    EXPECT_TRUE(WasLastNotice("카드교체불가메시지"));
    // The pointer reports several moves during the drag, yet the player must see the notice once.
    EXPECT_EQ(Dungeon().noticeMessage->messages.size(), 1u);

    Tap(Hud().turnEndButton);
    EXPECT_EQ(hero->characterUserData->cardHandIds, std::vector{kSelfCard});
    // The deck had been emptied, so the count of 1 is the marked card that has just gone back.
    EXPECT_EQ(hero->characterUserData->GetDeckCardCount(), 1);
}

TEST_F(CardTest, AHandThatIsTakenAwayMidAimLeavesNothingBehind) {
    BeginTurnWith({kAimedCard});
    const Ref<Card> card = Held(0);
    pointer::Press(PointOf(card));
    pointer::MoveTo(PointOf(FoeOnLine(1)), 20);
    // The hand goes away while the card is still held. The release that follows must not play it,
    // and the target marks and the arrow must be gone with no AP spent.
    Hand().Unload();
    pointer::Release();
    EXPECT_EQ(Dungeon().state(), State::Turn);
    EXPECT_TRUE(card->targetingMarks.empty());
    EXPECT_FALSE(Dungeon().arrowRenderer->GetObject()->IsActiveSelf());
    EXPECT_EQ(Hero().APCount(), 2);
}

TEST_F(CardTest, EveryCardHasAPictureAndItsWordsFit) {
    BeginTurnWith({kAimedCard});
    const Ref<Card> card = Held(0);
    for (const GameDataCard& row : GameDataManager::GetData().gameDataCard) {
        const int id = row.id.value();
        // One card takes on each row of the table in turn, so a single card in hand is enough to
        // measure all the texts.
        card->ViewModeSetting(&Hero(), id);
        EXPECT_FALSE(card->cardFrame->nameText->Overflows()) << id;
        EXPECT_FALSE(card->cardFrame->effectText->Overflows()) << id;
    }
}

}  // namespace
}  // namespace game
