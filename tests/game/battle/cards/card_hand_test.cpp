/*
 * Checks the hand of cards as a whole: how the fan is laid out, how cards are drawn into it, how
 * it is swapped between heroes and how the preview mirrors it. BeginTurnWith deals a chosen hand
 * to the hero whose turn it is, and Held(i) gives the card at that place in the fan. Cards travel
 * over several frames, so the tests run some time before they read final positions or states.
 */
#include "engine/ui/button.h"
#include "game/battle/cards/preview_card_hand.h"
#include "support/hand_test.h"

namespace game {
namespace {

using CardHandTest = HandTest;

TEST_F(CardHandTest, TheFanIsCentredAndTilted) {
    BeginTurnWith({kAimedCard, kAimedCard, kSelfCard, kSelfCard});
    // The expected numbers belong to a default-built hand, so its values replace those of the hand
    // in the scene.
    const CardHand defaults;
    Hand().spacing = defaults.spacing;
    Hand().spacingDelta = defaults.spacingDelta;
    Hand().rotationZ = defaults.rotationZ;

    // Each card's x and tilt.
    const std::vector<std::vector<Vec2>> fans = {{{-120, 1}, {-40, 0.5f}, {40, 0}, {120, -0.5f}},
                                                 {{-80, 1}, {0, 0}, {80, -1}},
                                                 {{-40, 0.5f}, {40, 0}},
                                                 {{0, 0}}};
    // Cards stand 80 apart around x = 0, which puts the first of n at -40 * (n - 1): -120 for
    // four, -80 for three. Each round then removes one card, so the rows must go from four cards
    // down to one.
    for (const auto& fan : fans) {
        Hand().Reset();
        ASSERT_EQ(Hand().cards().size(), fan.size());
        for (int i = 0; i < std::ssize(fan); ++i) {
            EXPECT_EQ(Held(i)->rectTransform->AnchoredPosition(), (Vec2{fan[i].x, 0}));
            // Euler angles may come back as 359.5 for a tilt of -0.5. The remainder brings them
            // into the range around zero.
            EXPECT_NEAR(std::remainder(Held(i)->rectTransform->LocalEulerAngles().z, 360), fan[i].y, 0.01f);
        }
        Hand().RemoveCard(Held(0));
    }
}

TEST_F(CardHandTest, AnEarlyTapOnTurnEndDoesNotStopTheDraw) {
    StartRun({BattleAt(kSpotWithFrontLine)});
    ASSERT_TRUE(Reach(State::TurnChanging));
    // The tap comes while the turn is still changing and must be ignored. Otherwise the draw would
    // break off, and the hand would not reach cardHandMax below.
    pointer::Tap(Hud().turnEndButton);
    RunSeconds(0.8f);
    Shot("hand-drawing");
    EXPECT_EQ(Held(1)->state, Card::State::Getting);

    RunSeconds(2.5f);
    Shot("hand-drawn");
    EXPECT_EQ(Dungeon().state(), State::Turn);
    ASSERT_EQ(std::ssize(Hand().cards()), Hero().characterUserData->cardHandMax);
    for (const Ref<Card> card : Hand().cards()) {
        EXPECT_TRUE(pointer::CanReach(card->GetObject()));
        EXPECT_EQ(card->state, Card::State::None);
        EXPECT_EQ(card->rectTransform->AnchoredPosition(), card->savePosition.XY());
        EXPECT_FLOAT_EQ(card->pivot->LocalScale().x, 1);
    }
}

TEST_F(CardHandTest, ALoadOutlivesTheSlideOutBeforeItAndAnotherHandWaitsForIt) {
    BeginTurnWith({kAimedCard});
    const Ref<Card> card = Held(0);
    Hand().Unload();
    RunFrames(2);
    // The same hero's hand is loaded two frames into its own slide-out. The unload still under way
    // must not take the card away again afterwards.
    Hand().Load(&Hero(), /*isUnloadAndLoad=*/false);
    RunSeconds(0.5f);
    EXPECT_TRUE(pointer::CanReach(card->GetObject()));

    const Ref<BattleCharacter> other = Dungeon().characters.back();
    const Ref<Card> drawn = other->GetCard(/*isShowDisplay=*/false, /*isAutoHide=*/true);
    Hand().Load(other, /*isUnloadAndLoad=*/true);
    // The drawn card is added while the old hand is still leaving, so it has to wait. In the end
    // the old card is back in the reserve and the new one can be touched.
    Hand().AddCards({drawn});
    RunSeconds(1.5f);
    EXPECT_EQ(card->GetTransform()->Parent(), Hand().reserve);
    EXPECT_TRUE(pointer::CanReach(drawn->GetObject()));
    EXPECT_EQ(drawn->state, Card::State::None);
}

TEST_F(CardHandTest, ThePreviewShowsLockedCopies) {
    BeginTurnWith({kAimedCard, kSelfCard});
    PreviewCardHand& preview = *Dungeon().previewCardHand;
    preview.Show(&Hero());
    RunFrames(2);
    ASSERT_EQ(preview.cards.size(), 2u);
    // The preview holds copies, so its cards are compared by id and not by reference.
    EXPECT_EQ(preview.cards[1]->id, kSelfCard);
    EXPECT_TRUE(preview.cards[1]->IsLocked && preview.cards[1]->GetObject()->IsActiveInHierarchy());

    preview.Hide();
    RunFrames();
    EXPECT_EQ(preview.view->ChildCount(), 0);
}

}  // namespace
}  // namespace game
