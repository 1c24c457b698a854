/*
 * Shows one deck card and, when it isn't yet the first card, lets the player make it so after a
 * yes/no question; the change itself is left to the callback given to Open.
 */
#include "game/screens/character/ui_popup_view_deck_card.h"

#include "engine/ui/button.h"
#include "game/battle/cards/card.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_character.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UIPopupViewDeckCard, UIPopup, CBButtonFirstCard)

void UIPopupViewDeckCard::Open(Ref<BattleCharacter> battleCharacter, std::shared_ptr<UserDataDeckCard> deckCard,
                               std::function<void(int)> onSetFirstCard) {
    this->deckCard = deckCard;
    this->onSetFirstCard = std::move(onSetFirstCard);
    UIPopup::Open();
    card->ViewModeSetting(battleCharacter, deckCard->id);
    ShowPart(firstCardButton, !deckCard->getFirstCard);
    ShowPart(alreadyFirstCardMark, deckCard->getFirstCard);
}

void UIPopupViewDeckCard::CBButtonFirstCard() {
    // A click that arrives while the popup is not open asks nothing.
    if (!IsOpen()) return;
    const std::string question = TextHelper::Get("첫카드설정확인", GameDataManager::GetCardName(deckCard->id));
    AskYesNo(question, "설정", "아니오", Owned(this, [this] {
                 // Close comes first, so whatever the callback shows follows this popup's closing.
                 Close();
                 onSetFirstCard(deckCard->id);
             }));
}

}  // namespace game
