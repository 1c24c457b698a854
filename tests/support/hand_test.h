/*
 * Takes a run into a battle at a chosen spot, stops at a hero's turn, and can swap the hero's hand
 * for cards the test names. The accessors read the current dungeon afresh on each call and follow
 * its pointers unchecked, so a turn has to be reached before they are used. Cards and characters
 * are turned into screen points for the pointer to act on.
 */
#pragma once

#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/panels/ui_notice_message.h"
#include "support/world_test.h"

namespace game {

/// A real battle, stopped in the first hero's turn.
class HandTest : public WorldTest {
public:
    /// Two foes at the back and one on the front line.
    static constexpr int kSpotWithFrontLine = 5;
    static constexpr int kAimedCard = 2;
    static constexpr int kSelfCard = 3;
    static constexpr int kSweepingCard = 5;

    void BeginTurn(int spotId = kSpotWithFrontLine) {
        StartRun({BattleAt(spotId)});
        if (!Reach(State::Turn)) throw Error("no hero's turn came");
    }

    /// The same, with these cards in the hand and a few more in the deck.
    void BeginTurnWith(const std::vector<int>& cardIds, int ap = 2) {
        BeginTurn();
        RunSeconds(3);
        BattleCharacter& hero = Hero();
        // The exchange empties the hero's list before the cards are recycled, so the list never
        // holds a recycled card.
        for (const Ref<Card> card : std::exchange(hero.hasCards, {})) Recycle(card);
        hero.characterUserData->ReturnHandCards();
        for (const int id : cardIds) {
            // The hand is kept twice, as ids in the user data and as card objects on the hero, and
            // both are filled here in the same order. An id given twice makes two cards.
            hero.characterUserData->AddDeckCard(id);
            hero.characterUserData->AddHandCard(id);
            hero.hasCards.push_back(Hand().Create(id, &hero));
        }
        // AP is changed by a difference: a hero with 3 who should have 2 gets -1.
        hero.AddAPCount(ap - hero.APCount(), /*withCooltimeFull=*/false);
        Hand().Load(&hero, /*isUnloadAndLoad=*/false);
        RunSeconds(0.5f);
    }

    static BattleCharacter& Hero() { return *Dungeon().turnCharacter; }
    static CardHand& Hand() { return *Dungeon().cardHand; }
    static UIPanelBattle& Hud() { return *Dungeon().panelBattle; }
    static Ref<Card> Held(int index) { return Hand().cards().at(index); }

    // Takes the first match in the spot's own order when several foes share the line.
    static Ref<BattleCharacter> FoeOnLine(int line) {
        for (const Ref<BattleCharacter> character : Dungeon().nowBattleSpot->characters) {
            if (character->IsEnemy() && character->line == line) return character;
        }
        throw Error("no foe stands on that line");
    }

    static Vec2 PointOf(Ref<Card> card) { return card->rectTransform->ScreenCenter(); }
    static Vec2 PointOf(Ref<BattleCharacter> character) {
        return Dungeon().mainCamera->WorldToScreenPoint(character->CenterPosition()).XY();
    }

    static bool WasLastNotice(std::string_view key) {
        const auto& messages = Dungeon().noticeMessage->messages;
        // Compares with the key's text in the loaded language, and only for the newest message, so
        // a notice followed by another no longer counts.
        return !messages.empty() && messages.back().messageText->Text() == TextHelper::Get(key);
    }
};

}  // namespace game
