/*
 * Fills one deck row from a shared card record and passes taps on to whoever listed it. `Setting`
 * must come first, because `ID` and `Reflash` dereference the record it stores. After that the
 * owner changes the record and asks the row to read it again.
 */
#include "game/screens/character/ui_deck_card.h"

#include "engine/particles/particle_system.h"
#include "engine/ui/label.h"
#include "game/core/text_format.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_character.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_image_group.h"

namespace game {

REGISTER_TYPE(UIDeckCard, Component, CBButtonClick)

Ref<UIDeckCard> UIDeckCard::Setting(std::shared_ptr<UserDataDeckCard> data, Ref<BattleCharacter> /*character*/,
                                    bool /*useAttrDamage*/, OnClick onClick) {
    this->onClick = std::move(onClick);
    deckCardData_ = std::move(data);
    nameText->SetText(GameDataManager::GetCardName(ID()));
    tiarText->SetText(FormatText("{0}", GameDataManager::GetData().gameDataCard[ID()].tiar));
    imageGroup->SetImage(ID());
    HidePart(fxSizeup);
    Reflash();
    return this;
}

int UIDeckCard::ID() const {
    return deckCardData_->id;
}

void UIDeckCard::Reflash() {
    sizeText->SetText(FormatText("x {0}", deckCardData_->size));
    FirstCardUpdate();
}

void UIDeckCard::FirstCardUpdate() {
    ShowPart(firstMark, deckCardData_->getFirstCard && onClick);
}

void UIDeckCard::CBButtonClick() {
    // The callback runs from a copy, so it stays alive even if the call replaces or clears
    // `onClick`.
    if (const auto callback = onClick) callback(this);
}

}  // namespace game
