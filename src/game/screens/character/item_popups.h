#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/player/user_data_item.h"
#include "game/ui/ui_popup.h"

// The popups of the items that need a target. Each makes its change and reports it in one step, and the character
// screen spends the item on that report, so no closing or saving can come between the two.

namespace game {

class BattleCharacter;
class UIDeckCard;
class UIInventoryItem;

/// Raises one piece of gear by a level. From `kMergeLevel` on that uses up a second, identical piece.
class UIPopupEquipUpgrade : public UIPopupOf<UIPopupEquipUpgrade> {
public:
    static constexpr int kMergeLevel = 3;
    /// Hears the upgraded piece, and then the one that was merged into it, if any.
    using OnUpgraded = std::function<void(const std::vector<std::uint64_t>&)>;

    /// Identical pieces, and the one of them that would be upgraded.
    struct UpgradeData {
        std::shared_ptr<UserDataEquipItem> itemData;
        int count = 0;
    };

    static std::vector<UpgradeData> UpgradableGroups();

    using UIPopup::Open;
    void Open(OnUpgraded onUpgraded);

    Ref<Transform> content;
    Ref<Object> emptyObject;
    Ref<UIInventoryItem> itemTemplate;
    Ref<Button> closeButton;
    Ref<Button> completeButton;
    FIELDS(content, emptyObject, itemTemplate, closeButton, completeButton)

    OnUpgraded onUpgraded;

private:
    void OnSelectedItem(Ref<UIInventoryItem> item);
    Routine UpgradeRoutine(Ref<UIInventoryItem> item);
};

/// Turns a relic stone that nobody holds into another.
class UIPopupVornStoneChange : public UIPopupOf<UIPopupVornStoneChange> {
public:
    using UIPopup::Open;
    void Open(std::function<void(std::uint64_t)> onChanged);

    Ref<ScrollView> scrollView;
    Ref<UIInventoryItem> itemTemplate;
    Ref<Button> closeButton;
    Ref<Button> completeButton;
    FIELDS(scrollView, itemTemplate, closeButton, completeButton)

    std::function<void(std::uint64_t)> onChanged;

private:
    void OnSelectedItem(Ref<UIInventoryItem> item);
    Routine ChangeRoutine(Ref<UIInventoryItem> item);
};

/// Adds lasting copies to cards of a hero's deck.
class UIPopupCardSizeUp : public UIPopupOf<UIPopupCardSizeUp> {
public:
    using UIPopup::Open;
    /// It allows as many size-ups as `itemCount`, and reports the card of each.
    void Open(Ref<BattleCharacter> character, int sizeupCount, int itemCount, std::function<void(int)> onUpgraded);

    Ref<Label> optionText;
    Ref<ScrollView> scrollView;
    Ref<UIDeckCard> deckCardTemplate;
    Ref<Button> closeButton;
    Ref<Button> completeButton;
    FIELDS(optionText, scrollView, deckCardTemplate, closeButton, completeButton)

    int sizeupCount = 0;
    std::function<void(int)> onUpgraded;

private:
    void OnSelectedCard(Ref<UIDeckCard> deckCard);
    Routine UpgradeRoutine(Ref<UIDeckCard> deckCard);

    int itemsLeft_ = 0;
};

}  // namespace game
