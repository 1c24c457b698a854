#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class BattleCharacter;
class BattleItem;
class Card;
class UIInventoryItem;

/// After a won battle: lists the loot, and offers up to three cards of which the player may take one.
class UIPopupStageClear : public UIPopupOf<UIPopupStageClear> {
public:
    /// Loot gathers in the list until the popup has next been answered.
    void AddItem(Ref<BattleItem> item);
    /// Forgets the loot of a run that has ended.
    void ClearItems();

    using UIPopup::Open;
    /// The back key does not close it.
    void Open(std::function<void()> onClosed);
    void OnSelectedCard(Ref<Card> card);
    void CBButtonCancel();
    /// With no card when the player has declined.
    void OnCompleted(Ref<Card> card);

    Ref<Transform> rewardItemFrameTransform;
    Ref<UIInventoryItem> itemTemplate;
    Ref<Transform> rootCardFrame;
    Ref<Card> cardTemplate;
    float viewCardScale = 0.6f;
    Ref<Button> cancelButton;
    FIELDS(rewardItemFrameTransform, itemTemplate, rootCardFrame, cardTemplate, viewCardScale, cancelButton)

    std::vector<Ref<UIInventoryItem>> items;
    std::vector<Ref<Card>> cards;

private:
    void MakeGetCards();
    void Offer(Ref<BattleCharacter> hero, int cardId);

    std::function<void()> onClosed_;
};

}  // namespace game
