#pragma once

#include <vector>

#include "game/core/engine.h"

namespace game {

class BattleCharacter;
class Card;

/// A row of locked copies of the cards that a character holds.
class PreviewCardHand : public Component {
public:
    void Show(Ref<BattleCharacter> character);
    void Hide();

    Ref<Transform> view;
    Ref<Card> cardTemplate;
    FIELDS(view, cardTemplate)

    std::vector<Ref<Card>> cards;

private:
    void OnStart() override;
};

}  // namespace game
