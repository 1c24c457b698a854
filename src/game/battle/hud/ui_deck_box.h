#pragma once

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class BattleCharacter;
class UIDeckCard;
class UINumber;

/// The pile that counts the cards left in the turn hero's deck.
class UIDeckBox : public Component {
public:
    void Reflash(Ref<BattleCharacter> character);

    Ref<UINumber> countNumber;
    FIELDS(countNumber)
};

/// Lists the turn hero's deck.
class UIPopupDeckCardStatus : public UIPopupOf<UIPopupDeckCardStatus> {
public:
    Ref<Label> titleText;
    Ref<ScrollView> scrollView;
    Ref<UIDeckCard> deckCardTemplate;
    FIELDS(titleText, scrollView, deckCardTemplate)

private:
    void OnEnterStart() override;
};

/// Tells which attribute beats which.
class UIPopupNoticeAttr : public UIPopupOf<UIPopupNoticeAttr> {};

}  // namespace game
