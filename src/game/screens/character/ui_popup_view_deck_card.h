#pragma once

#include <functional>
#include <memory>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class BattleCharacter;
class Card;
struct UserDataDeckCard;

/// Shows a card of a hero's deck, and offers to make it the one drawn first.
class UIPopupViewDeckCard : public UIPopupOf<UIPopupViewDeckCard> {
public:
    using UIPopup::Open;
    void Open(Ref<BattleCharacter> battleCharacter, std::shared_ptr<UserDataDeckCard> deckCard,
              std::function<void(int)> onSetFirstCard);
    void CBButtonFirstCard();

    Ref<Card> card;
    Ref<Button> firstCardButton;
    Ref<Object> alreadyFirstCardMark;
    FIELDS(card, firstCardButton, alreadyFirstCardMark)

    std::shared_ptr<UserDataDeckCard> deckCard;
    std::function<void(int)> onSetFirstCard;
};

}  // namespace game
