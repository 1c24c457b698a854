/*
 * Shows locked copies of a character's cards, spawned from a pool by `Show` and given back by
 * `Hide`; later changes to the hand appear only at the next `Show`.
 */
#include "game/battle/cards/preview_card_hand.h"

#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/core/object_pool.h"

namespace game {

REGISTER_TYPE(PreviewCardHand, Component, Show, Hide)

void PreviewCardHand::OnStart() {
    // `Show` may have filled the row before this runs.
    if (cards.empty()) Hide();
}

void PreviewCardHand::Show(Ref<BattleCharacter> character) {
    Hide();
    GetObject()->SetActive(true);
    for (const Ref<Card> held : character->hasCards) {
        const Ref<Card> copy = Spawn(cardTemplate, view)->Setting(character, held->id);
        copy->SetAPBonus(held->apBonus);
        copy->IsLocked = true;
        cards.push_back(copy);
    }
}

void PreviewCardHand::Hide() {
    for (const Ref<Card> copy : std::exchange(cards, {})) Recycle(copy);
    GetObject()->SetActive(false);
}

}  // namespace game
