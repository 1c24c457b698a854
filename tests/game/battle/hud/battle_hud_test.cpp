/*
 * Plays battles up to a chosen state, then taps the battle screen or calls its widgets and checks
 * what they show. BeginTurn, StartRun and Reach bring the run to that state, and the waits after a
 * tap or call give the screen time to settle before it is read. Many expected values come from the
 * character's own record, which ties the display to the data behind it.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/battle/hud/ui_character_status_bar.h"
#include "game/battle/hud/ui_cooltime_bar.h"
#include "game/battle/hud/ui_deck_box.h"
#include "game/battle/hud/ui_panel_start_card.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_number.h"
#include "support/hand_test.h"

namespace game {
namespace {

using BattleHudTest = HandTest;

// Asks for the whole hierarchy, so a part whose own flag is on still counts as hidden under an
// inactive parent.
bool IsShown(Ref<Component> part) {
    return part->GetObject()->IsActiveInHierarchy();
}

TEST_F(BattleHudTest, FollowsThePhasesOfABattle) {
    StartRun({BattleAt(kSpotWithFrontLine)});
    // The banner is caught while it is up, because by State::Battle it has to be gone again.
    ASSERT_TRUE(RunUntil([] { return IsShown(Hud().notiBattleImage); }, 60));
    RunSeconds(1);
    Shot("hud-banner");
    ASSERT_TRUE(Reach(State::Battle));
    RunSeconds(1);
    Shot("hud-gauges");
    // The parts are joined by "or" inside one EXPECT_FALSE, so it passes only when the banner and
    // deck box are hidden and the button is disabled.
    EXPECT_FALSE(IsShown(Hud().notiBattleImage) || IsShown(Hud().deckBox) || Hud().turnEndButton->interactable);
    EXPECT_TRUE(IsShown(Hud().pauseButton));

    // Set before the turn begins, since the pause button that was visible during State::Battle
    // must be gone once the turn is reached.
    Hud().isFirstMode = true;
    ASSERT_TRUE(Reach(State::Turn));
    EXPECT_FALSE(IsShown(Hud().pauseButton));
    EXPECT_EQ(Hud().deckBox->countNumber->NowValue(), Hero().characterUserData->GetDeckCardCount());
    Tap(Hud().turnEndButton);
    EXPECT_FALSE(Dungeon().turnCharacter);
    // The expected message is looked up by the same key, so the check holds in whichever language
    // is loaded.
    EXPECT_EQ(Hud().messageText->Text(), TextHelper::Get("용사의쿨타임안내메시지"));
}

TEST_F(BattleHudTest, TheDeckAndTheAttributesOpenFromIt) {
    BeginTurn();
    const auto deck = UIPopupDeckCardStatus::Popup();
    // The second opening shows that the list is filled afresh: rows left from the first would make
    // the child count exceed the deck.
    for (int opening = 0; opening < 2; ++opening) {
        Tap(Hud().deckBox);
        RunSeconds(3);
        Shot("hud-deck");
        EXPECT_EQ(deck->titleText->Text(), "Wren’s Deck");
        EXPECT_EQ(deck->scrollView->content->ChildCount(), std::ssize(Hero().characterUserData->cardDeck));
        pointer::Back();
        ASSERT_TRUE(Reach(State::Turn));
    }

    Tap(Hud().GetTransform()->FindDescendant("Attributes"));
    RunSeconds(1);
    EXPECT_TRUE(UIPopupNoticeAttr::Popup()->IsOpen());
}

TEST_F(BattleHudTest, StartCardsAreSwappedInPlaceAndOnlyOnce) {
    // The panel is opened by hand at a rest spot, so its callback can be counted without a battle
    // around it.
    StartRun({PlaceOf(EnumDataBattleSpotMethod::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    int closings = 0;
    Hud().OpenStartCard([&] { ++closings; });
    RunFrames(2);
    UIPanelStartCard& panel = *Hud().panelStartCard;
    UserDataCharacter& record = *Dungeon().characters.front()->characterUserData;
    // This copies the list but not the cards, so the references still point at the objects on the
    // panel. The check after the swap relies on that to prove the same objects took new ids.
    const std::vector<Ref<Card>> cards = panel.cardDict.at(record.id);
    ASSERT_EQ(std::ssize(cards), record.cardHandMax);

    // The first tap marks the card, which hides the complete button. The second takes the mark
    // back, which hides the change button.
    Tap(cards[0]);
    EXPECT_FALSE(IsShown(panel.completeButton));
    Tap(cards[0]);
    EXPECT_FALSE(IsShown(panel.changeButton));

    // With only this card in the deck, a swap is all but sure to show.
    record.AddDeckCard(kSweepingCard);
    for (const auto& entry : record.cardDeck) entry->size = entry->id == kSweepingCard ? 100000 : 0;
    // Starts from the current hand and replaces only the two marked places, so the comparison also
    // proves that unmarked cards stay where they were.
    std::vector<int> expected = record.cardHandIds;
    for (const int index : {1, 3}) {
        Tap(cards[index]);
        expected[index] = kSweepingCard;
    }
    Shot("hud-start-cards");
    Tap(panel.changeButton);
    RunSeconds(0.5f);
    EXPECT_EQ(record.cardHandIds, expected);
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->id, expected[i]);

    // The one swap is used up, so a tap no longer marks a card.
    Tap(cards[0]);
    EXPECT_FALSE(cards[0]->IsMarkedForChange());
    Tap(panel.completeButton);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(IsShown(&panel));
}

TEST_F(BattleHudTest, DamageNumbersGrowWithTheCriticalRate) {
    BeginTurn();
    UIBattleCharacterCanvas& canvas = *FoeOnLine(1)->Display->canvas;
    // The scales fit 1 + rate / 8 held at 1.4: rate 2 gives 1.25, while rate 5 would give 1.625
    // and stops at 1.4.
    for (const auto& [rate, scale] : {std::pair{1.0f, 1.125f}, {2, 1.25f}, {5, 1.4f}}) {
        canvas.ShowDamage(37, rate);
        RunSeconds(0.5f);
        // Rates below 2 use the normal label, and from 2 on the critical one.
        const Ref<Label> label = rate < 2 ? canvas.damageNormalTextMesh : canvas.damageCriticalTextMesh;
        // Two unequal flags mean that exactly one label is visible, so switching from normal to
        // critical must also hide the former.
        EXPECT_NE(IsShown(canvas.damageNormalTextMesh), IsShown(canvas.damageCriticalTextMesh));
        EXPECT_EQ(label->Text(), "37");
        EXPECT_FLOAT_EQ(label->GetTransform()->LocalScale().x, scale);
    }
    RunSeconds(1);
    EXPECT_FALSE(IsShown(canvas.damageCriticalTextMesh));
}

TEST_F(BattleHudTest, AMonstersTimersUnfoldUnderTheFingerAndAnEndlessOneIsFull) {
    BeginTurn();
    RunSeconds(3);
    UIBattleCharacterCanvas& canvas = *FoeOnLine(1)->Display->canvas;
    UICharacterStatusBar& status = *canvas.statusBar;
    // The effect stays shared with its bar, so changing usingTime below reaches the display. The 8
    // it has when added counts as full, which makes a later 2 fill 2 / 8 = 0.25.
    const auto burn = std::make_shared<UserDataBattleEffect>(UserDataBattleEffect{.usingTime = 8});
    status.AddEffectBar(EffectBarKind::Fire, burn);
    // No time is given to this effect, so it stands for the endless one, whose bar stays full.
    status.AddEffectBar(EffectBarKind::Shadow, std::make_shared<UserDataBattleEffect>());
    burn->usingTime = 2;
    RunFrames(2);
    Shot("hud-statuses");
    EXPECT_FLOAT_EQ(status.activeBars[0]->bar->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(status.activeBars[1]->bar->fillAmount, 1);
    // The fill is kept up to date even while the bar is folded away; OverView unfolds it below.
    EXPECT_FALSE(IsShown(status.activeBars[0]->bar));

    canvas.OverView(true);
    EXPECT_TRUE(IsShown(status.activeBars[0]->bar));
    status.RemoveEffectBar(EffectBarKind::Fire);
    EXPECT_EQ(status.activeBars.size(), 1u);
}

TEST_F(BattleHudTest, ACanvasThatWasAMonstersServesAHero) {
    BeginTurn();
    UIBattleCharacterCanvas& canvas = *FoeOnLine(1)->Display->canvas;
    // The monster's card, its timer in seconds and the enlarged overview are the state that must
    // not leak into the hero's display later.
    ASSERT_EQ(canvas.showCards.size(), 1u);
    EXPECT_TRUE(canvas.cooltimeBar->apCountText->Text().ends_with(" sec"));
    canvas.OverView(true);
    RunSeconds(0.5f);

    const auto record = Hero().characterUserData->ShallowCopy();
    // An empty charge of 0 out of 3 is set on the copy, and the AP text is checked against it
    // below.
    record->apCount = 0;
    record->apMaxCount = 3;
    record->stats[EnumDataStat::Armor] = 25;
    canvas.Setting(record);
    EXPECT_EQ(canvas.getCardFrame->ChildCount(), 0);
    // Setting has to undo the overview scale as well as the monster's card.
    EXPECT_FLOAT_EQ(canvas.GetTransform()->LocalScale().x, 1);
    EXPECT_EQ(canvas.hpBar->eggTextMesh->Text(), FormatText("{0}/{1}", Hero().HP(), Hero().MaxHP()));
    // An armor of 25 is displayed as 2, which fits tenths with the remainder dropped.
    EXPECT_EQ(canvas.statusBar->defanceNumber->NowValue(), 2);

    canvas.ShowGetCard(&Hero(), kAimedCard, /*isAutoHide=*/true);
    EXPECT_EQ(canvas.cooltimeBar->apCountText->Text(), "<color=#F26D66>0</color><color=#BFE8FF>/3</color>");
    // With isAutoHide the card must leave by itself within this time.
    RunSeconds(2);
    EXPECT_EQ(canvas.getCardFrame->ChildCount(), 0);
}

}  // namespace
}  // namespace game
