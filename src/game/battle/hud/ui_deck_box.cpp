/*
 * Writes the deck count on the pile, and fills the popup's list anew each time it is entered, with
 * one entry for each item of the turn hero's deck.
 */
#include "game/battle/hud/ui_deck_box.h"

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/ui/ui_number.h"

namespace game {

REGISTER_TYPE(UIDeckBox, Component)
REGISTER_TYPE(UIPopupDeckCardStatus, UIPopup)
REGISTER_TYPE(UIPopupNoticeAttr, UIPopup)

void UIDeckBox::Reflash(Ref<BattleCharacter> character) {
    countNumber->SetValue(character->characterUserData->GetDeckCardCount());
}

void UIPopupDeckCardStatus::OnEnterStart() {
    UIPopup::OnEnterStart();
    // Clears the entries of the last opening before the check for a hero, so that with nobody's
    // turn the popup has an empty title and no stale cards.
    RecycleChildren(scrollView->content);
    const Ref<BattleCharacter> hero = DungeonManager::Instance().turnCharacter;
    titleText->SetText(hero ? TextHelper::Get("용사덱현황", GameDataManager::GetCharacterName(hero->ID())) : "");
    if (!hero) return;
    for (const auto& entry : hero->characterUserData->cardDeck) {
        Spawn(deckCardTemplate, scrollView->content)->Setting(entry, hero, /*useAttrDamage=*/true);
    }
}

}  // namespace game
