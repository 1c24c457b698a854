#pragma once

#include <vector>

#include "game/core/engine.h"
#include "game/player/user_data_item.h"

namespace game {
class BattleCharacter;
class Card;
struct GameDataCard;
}  // namespace game

/// What a careful player makes of the cards and the gear. It only reads the game, and knows no card by its id.
namespace pilot {

using namespace game;

struct Move {
    Ref<Card> card;
    /// Empty for a card that is not aimed.
    Ref<BattleCharacter> target;
    /// Roughly the HP that it wins or saves for each AP.
    float worth = 0;
};

/// Every card of the hero's hand with every target that the rules allow, whether the hero can pay for it or not.
std::vector<Move> LegalMoves(Ref<BattleCharacter> hero);

/// Of a card on offer, for each AP.
float DeckWorth(const BattleCharacter& hero, const GameDataCard& card);

/// How good the hero would be with that weapon; 0 when the hero can't hold it.
float GearWorth(const BattleCharacter& hero, const UserDataEquipItem& gear);

}  // namespace pilot
