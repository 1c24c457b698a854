/*
 * Plays whole battles in the card bench scene by pointer alone, one to a win and one to a loss,
 * and checks the message shown at the end. A loop waits for the player's turn, lets a move
 * function act through drags and taps, and stops when the battle is decided. The bench's list
 * parsing and launch options are tested separately, with no scene running.
 */
#include "game/dungeon/card_generator_manager.h"

#include "engine/ui/button.h"
#include "game/app/boot.h"
#include "game/app/launch_options.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/game_test.h"
#include "support/hand_test.h"

namespace game {
namespace {

class CardBenchTest : public HandTest {
public:
    void OpenBench() {
        Launch(kBenchScene);
        ASSERT_TRUE(RunUntil([] { return DungeonManager::IsInstance() && Dungeon().state() == State::Turn; }));
    }

    /// Plays the first card that can be paid for and has a target, or else ends the turn.
    static void Move() {
        for (const Ref<Card> card : Hand().cards()) {
            if (card->spendAP() > Hero().APCount()) continue;
            // A dragable card needs no target: it is dropped at the middle of the screen, before
            // targets are looked up.
            if (card->IsDragable()) return pointer::Drag(PointOf(card), App().ScreenSize() * 0.5f);
            const auto targets = Dungeon().GetBattleCharacters(card->targetTeam, card->targetMethod, card->targetMos,
                                                               /*withoutShadow=*/true);
            if (!targets->empty()) return pointer::Drag(PointOf(card), PointOf(targets->front()));
        }
        // Reached only when no card in the hand could be played, so a battle cannot stall on a
        // useless hand.
        Tap(Hud().turnEndButton);
    }

    static std::string PlayToTheEnd(void (*move)()) {
        // The bound of 600 steps keeps an undecided battle from looping forever. A step takes one
        // second, or three when a move is made.
        for (int step = 0; step < 600 && !Dungeon().IsBattleDecided(); ++step) {
            RunSeconds(1);
            if (Dungeon().state() != State::Turn) continue;
            // Gives the hand time to settle, as the move aims at where the cards are on the
            // screen.
            RunSeconds(2);
            move();
        }
        RunSeconds(3);
        return UIPopupAlertBox::Popup()->messageText->Text();
    }
};

TEST_F(CardBenchTest, ABattleIsWonAndTheNextOneLostByPointer) {
    OpenBench();
    RunSeconds(1);
    Shot("bench");
    EXPECT_EQ(std::ssize(Hand().cards()), Hero().characterUserData->cardHandMax);
    EXPECT_TRUE(Hero().IsMaxAPCount());
    EXPECT_EQ(PlayToTheEnd(Move), TextHelper::Get("카드벤치-승리"));

    Answer();
    // The bench's heroes shrug off nearly every blow. To lose, they need decks that hurt nobody and soon run out.
    ASSERT_TRUE(RunUntil([] { return DungeonManager::IsInstance() && Dungeon().characters.empty(); }));
    for (auto& hero : FindActiveComponent<CardGeneratorManager>()->generatorDatas) {
        hero.cardIds = std::to_string(kSelfCard);
    }
    ASSERT_TRUE(Reach(State::Turn));
    EXPECT_EQ(PlayToTheEnd(Move), TextHelper::Get("카드벤치-패배"));
}

TEST(CardBenchSetUpTest, ReadsItsCardListAndKeepsAwayFromThePlayersSave) {
    using Data = CardGeneratorManager::GeneratorData;
    // Blanks around a number are dropped. An empty entry, two numbers without a comma, or a letter
    // throws instead of being skipped.
    EXPECT_EQ((Data{.cardIds = " 2,3 , 14"}.CardIds()), (std::vector{2, 3, 14}));
    for (const char* list : {"2,,3", "2 3", "2,x"}) EXPECT_THROW(Data{.cardIds = list}.CardIds(), Error) << list;

    ApplicationOptions game;
    ApplicationOptions bench;
    ApplyLaunchOptions({}, game);
    ApplyLaunchOptions(std::vector<std::string>{"--bench"}, bench);
    // With its own data folder, a bench run cannot write over the save of the normal game.
    EXPECT_NE(bench.dataFolder, game.dataFolder);
    EXPECT_EQ(bench.settings.At(kFirstSceneSetting).AsString(), kBenchScene);
}

}  // namespace
}  // namespace game
