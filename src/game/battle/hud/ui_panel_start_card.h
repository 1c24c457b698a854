#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class BattleCharacter;
class Card;

/// One hero's place on the start-card panel.
class UIStartCardFrame : public Component {
public:
    Ref<ScrollView> scrollView;
    Ref<RawImage> characterRawImage;
    FIELDS(scrollView, characterRawImage)
};

/// Deals every hero an opening hand, and lets the player swap any of its cards, once.
class UIPanelStartCard : public Component {
public:
    void Show(std::function<void()> onClosed);
    void OnSelectedCard(Ref<Card> card);
    void CBButtonChange();
    void CBButtonComplete();

    std::vector<Ref<UIStartCardFrame>> cardFrames;
    Ref<Card> cardTemplate;
    Ref<Button> changeButton;
    Ref<Button> completeButton;
    FIELDS(cardFrames, cardTemplate, changeButton, completeButton)

    /// By character id, in the order of the hand.
    std::map<int, std::vector<Ref<Card>>> cardDict;
    std::vector<Ref<Card>> selectedCards;
    /// The swap has been made.
    bool isCompleteMode = false;

private:
    void Deal(Ref<BattleCharacter> hero, UIStartCardFrame& frame);
    void Offer(Ref<Card> card, Ref<BattleCharacter> hero, int cardId);
    void RecycleCards();
    void UpdateButtons();

    std::function<void()> onClosed_;
};

}  // namespace game
