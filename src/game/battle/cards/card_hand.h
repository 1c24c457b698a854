#pragma once

#include <functional>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class BattleCharacter;
class Card;
class UIDeckBox;

/// The fan that shows the turn hero's cards. It also makes, and keeps out of sight, every card that anyone holds.
class CardHand : public Component {
public:
    using Cards = std::vector<Ref<Card>>;

    Ref<Card> Create(int cardId, Ref<BattleCharacter> owner);
    /// With `isUnloadAndLoad`, the hand that is shown slides out first.
    void Load(Ref<BattleCharacter> character, bool isUnloadAndLoad);
    void Unload(std::function<void()> onEnd = {});
    /// Flies cards that the hero already holds in from the deck, one after another.
    void AddCards(Cards drawn);
    /// Slides in and unlocks the cards, or slides out and locks them.
    Tween SetActive(bool isActive);
    void Reset();
    /// Works out every card's place in the fan, and `Reorder` takes the resting ones there.
    void Reposition();
    void Reorder(bool isAnimate, float animateDelay, float animateTime);
    void OnUsingCard(Ref<Card> card);
    void ClearAndRemoveAll();
    void RemoveCard(Ref<Card> card);

    /// The shown hero's own list; empty while no hand is shown.
    const Cards& cards() const;

    Ref<Card> cardTemplate;
    Ref<RectTransform> view;
    Ref<Transform> reserve;
    /// Left empty, it is the battle panel's.
    Ref<UIDeckBox> deckBox;
    /// Where a drawn card is shown before it joins the fan.
    Ref<Transform> gettingTransform;
    float handScale = 0.5f;
    float spacing = 80;
    /// Taken off the spacing for each card.
    float spacingDelta = 5;
    float rotationZ = 1;
    float hideHeight = 300;
    FIELDS(cardTemplate, view, reserve, deckBox, gettingTransform, handScale, spacing, spacingDelta, rotationZ,
           hideHeight)

    Ref<BattleCharacter> linkedBattleCharacter;
    Ref<Card> usingCard;

private:
    void OnCreate() override;
    void FinishUnload();
    Routine AddCardsRoutine(Cards drawn);
    void FlyIn(Ref<Card> card);

    /// Outlasts `linkedBattleCharacter` by the slide out.
    Ref<BattleCharacter> shown_;
    Tween unloading_;
    std::function<void()> onUnloaded_;
};

}  // namespace game
