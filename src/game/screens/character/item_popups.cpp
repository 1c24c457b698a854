/*
 * Runs three popups that let the player pick a piece of gear, a stone or a card and then change
 * it. Each follows the same path: Open stores the callback and fills the list, a click asks for
 * confirmation, and a yes starts a routine that makes the change, reports it through the callback
 * and only then plays the effect. The changes go straight into the run's shared equipment records
 * or the hero's deck, so the callback already sees the new state. The gear and stone popups lock
 * their cells after one change, while the card popup counts down a budget.
 */
#include "game/screens/character/item_popups.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/core/fx_helper.h"
#include "game/core/shuffe_utility.h"
#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

using Piece = std::shared_ptr<UserDataEquipItem>;

constexpr int kLastBaseGearId = 7;
constexpr int kRerollTableId = 20001;
constexpr float kLeadInTime = 0.1f;
constexpr float kEffectTime = 0.5f;
constexpr float kPunchStrength = 0.3f;
constexpr float kPunchTime = 0.3f;

const std::vector<Piece>& RunEquipment() {
    return UserDataManager::Instance().Run().equipItems;
}

/// The last piece like this one that no hero holds, or null.
Piece SpareTwinOf(const Piece& piece) {
    const auto& all = RunEquipment();
    // The search runs from the back, so of several spare twins the last in the list is used up.
    // Equipped pieces are passed over, so a merge never takes gear from a hero.
    const auto twin = std::find_if(all.rbegin(), all.rend(), [&](const Piece& other) {
        return other != piece && !other->isEquipped && other->IsEqual(*piece);
    });
    return twin == all.rend() ? nullptr : *twin;
}

std::vector<std::uint64_t> Upgrade(const Piece& piece) {
    // The level before the raise decides: going from 2 to 3 is free, going from 3 to 4 uses up a
    // twin. The twin is looked up before the raise, while the two pieces still match.
    const Piece merged = piece->level >= UIPopupEquipUpgrade::kMergeLevel ? SpareTwinOf(piece) : nullptr;
    ++piece->level;
    if (!merged) return {piece->createId};
    UserDataManager::Instance().RemoveEquipItem(merged->createId, /*isCallUpdate=*/true);
    // The local pointer keeps the merged piece alive, so its id can still be read after the
    // removal.
    return {piece->createId, merged->createId};
}

/// The stones that a re-roll of this one can give, one for each entry of the table whatever its rate. Empty when the
/// table holds no other.
std::vector<int> OtherStones(int stoneId) {
    std::vector<int> others;
    for (const GameDataWeightedId& entry : GameDataManager::GetData().gameDataVornStoneDrop[kRerollTableId].items) {
        // An id listed twice stays in twice and so has two chances: entries 5, 6, 6 give 6, 6 for
        // stone 5.
        if (entry.id != stoneId) others.push_back(entry.id);
    }
    return others;
}

void LockCells(Ref<Transform> parent) {
    for (const auto cell : parent->GetObject()->GetComponentsInChildren<UIInventoryItem>()) cell->SetClickable(false);
}

void Celebrate(Ref<Component> chosen, Ref<ParticleSystem> fx, const char* sound) {
    tween::PunchScale(chosen->GetTransform(), Vec3::One() * kPunchStrength, kPunchTime);
    FXHelper::Play(fx);
    Audio::PlayNamed(sound);
}

}  // namespace

REGISTER_TYPE(UIPopupEquipUpgrade, UIPopup)
REGISTER_TYPE(UIPopupVornStoneChange, UIPopup)
REGISTER_TYPE(UIPopupCardSizeUp, UIPopup)

std::vector<UIPopupEquipUpgrade::UpgradeData> UIPopupEquipUpgrade::UpgradableGroups() {
    std::vector<UpgradeData> groups;
    for (const Piece& piece : RunEquipment()) {
        // Base gear, with ids up to 7, cannot be upgraded and is left out along with everything
        // that is not equipment.
        if (!IsEquipmentId(piece->id) || piece->id <= kLastBaseGearId) continue;
        const auto group =
            std::ranges::find_if(groups, [&](const auto& each) { return each.itemData->IsEqual(*piece); });
        if (group == groups.end()) {
            groups.push_back({piece, 1});
            continue;
        }
        ++group->count;
        // An equipped piece takes over as the group's representative, so the upgrade goes to the
        // gear in use and a spare is left to merge into it.
        if (piece->isEquipped && !group->itemData->isEquipped) group->itemData = piece;
    }
    // Count alone does not decide. Two matching pieces at level 3 stay listed if one is spare, but
    // are dropped if heroes hold both, since SpareTwinOf then finds nothing.
    std::erase_if(groups, [](const UpgradeData& group) {
        return group.itemData->level >= kMergeLevel && !SpareTwinOf(group.itemData);
    });
    return groups;
}

void UIPopupEquipUpgrade::Open(OnUpgraded onUpgraded) {
    if (IsOpen()) return;
    this->onUpgraded = std::move(onUpgraded);
    UIPopup::Open();
    // A routine left from an earlier opening could otherwise bring up the complete button in the
    // middle of this one.
    StopAllRoutines();
    ShowPart(closeButton);
    HidePart(completeButton);
    RecycleChildren(content);

    const auto groups = UpgradableGroups();
    ShowPart(emptyObject, groups.empty());
    for (const UpgradeData& group : groups) {
        const auto cell = Spawn(itemTemplate, content);
        cell->Setting(group.itemData, Owned(this, &UIPopupEquipUpgrade::OnSelectedItem))->SetCount(group.count);
    }
}

void UIPopupEquipUpgrade::OnSelectedItem(Ref<UIInventoryItem> item) {
    if (!IsOpen()) return;
    AskYesNo(TextHelper::Get("장비강화확인", EquipmentName(item->ID()), item->EquipItemUserData()->level), "강화",
             "아니오", Owned(this, [this, item] { StartRoutine(UpgradeRoutine(item)); }));
}

Routine UIPopupEquipUpgrade::UpgradeRoutine(Ref<UIInventoryItem> item) {
    HidePart(closeButton);
    // Locked before the change, so that no other cell can start a second upgrade from a list that
    // is now out of date.
    LockCells(content);
    const Piece piece = item->EquipItemUserData();
    onUpgraded(Upgrade(piece));
    SystemManager::Instance().onEquipItemUpgrade.Raise(piece);
    co_await WaitSeconds(kLeadInTime);

    // The cell is redrawn only after the lead-in, so the new level appears together with the
    // effect. The complete button follows half a second later.
    item->Reflash();
    Celebrate(item, item->fxUse, "upgrade");
    co_await WaitSeconds(kEffectTime);
    ShowPart(completeButton);
}

void UIPopupVornStoneChange::Open(std::function<void(std::uint64_t)> onChanged) {
    if (IsOpen()) return;
    this->onChanged = std::move(onChanged);
    UIPopup::Open();
    StopAllRoutines();
    HidePart(completeButton);
    RecycleChildren(scrollView->content);

    for (const Piece& piece : RunEquipment()) {
        if (!IsVornStoneId(piece->id) || piece->isEquipped) continue;
        const auto cell = Spawn(itemTemplate, scrollView->content);
        cell->Setting(piece, Owned(this, &UIPopupVornStoneChange::OnSelectedItem));
        // Shown, but a roll that could only give the same stone is not offered, and so costs nothing.
        cell->SetClickable(!OtherStones(piece->id).empty());
    }
}

void UIPopupVornStoneChange::OnSelectedItem(Ref<UIInventoryItem> item) {
    if (!IsOpen()) return;
    AskYesNo(TextHelper::Get("보른석변환확인", EquipmentName(item->ID())), "변환", "아니오",
             Owned(this, [this, item] { StartRoutine(ChangeRoutine(item)); }));
}

Routine UIPopupVornStoneChange::ChangeRoutine(Ref<UIInventoryItem> item) {
    const Piece stone = item->EquipItemUserData();
    const std::vector<int> others = OtherStones(stone->id);
    // Returning before the callback means that nothing is reported when there is no other stone to
    // give.
    if (others.empty()) co_return;
    // Only the kind of stone changes. The piece keeps its createId, which is how the listener can
    // tell which one was changed.
    stone->id = ShuffeUtility::RandomValue(others);
    onChanged(stone->createId);
    LockCells(scrollView->content);
    co_await WaitSeconds(kLeadInTime);

    item->Reflash();
    Celebrate(item, item->fxUse, "reroll");
    co_await WaitSeconds(kEffectTime);
    ShowPart(completeButton);
}

void UIPopupCardSizeUp::Open(Ref<BattleCharacter> character, int sizeupCount, int itemCount,
                             std::function<void(int)> onUpgraded) {
    if (IsOpen()) return;
    this->onUpgraded = std::move(onUpgraded);
    this->sizeupCount = sizeupCount;
    // The budget is counted here for the whole opening. With an itemCount of 2, two cards, or one
    // card twice, can be raised, and a third choice only brings the notice.
    itemsLeft_ = itemCount;
    UIPopup::Open();
    StopAllRoutines();
    optionText->SetText(TextHelper::Get("카드강화결과안내", sizeupCount));
    HidePart(completeButton);
    RecycleChildren(scrollView->content);

    for (const auto& entry : character->characterUserData->cardDeck) {
        Spawn(deckCardTemplate, scrollView->content)
            ->Setting(entry, character, /*useAttrDamage=*/false, Owned(this, &UIPopupCardSizeUp::OnSelectedCard));
    }
}

void UIPopupCardSizeUp::OnSelectedCard(Ref<UIDeckCard> deckCard) {
    if (!IsOpen()) return;
    if (itemsLeft_ <= 0) return Notify(TextHelper::Get("카드강화재료없음"));
    AskYesNo(TextHelper::Get("카드사이즈업확인", GameDataManager::GetCardName(deckCard->ID())), "예", "아니오",
             Owned(this, [this, deckCard] { StartRoutine(UpgradeRoutine(deckCard)); }));
}

Routine UIPopupCardSizeUp::UpgradeRoutine(Ref<UIDeckCard> deckCard) {
    // The budget drops when the change is made and not when the card is clicked, so answering no
    // costs nothing.
    --itemsLeft_;
    deckCard->deckCardData()->SizeUp(sizeupCount);
    onUpgraded(deckCard->ID());
    co_await WaitSeconds(kLeadInTime);

    deckCard->Reflash();
    Celebrate(deckCard, deckCard->fxSizeup, "upgrade");
    co_await WaitSeconds(kEffectTime);
    // The cards are not locked, so the player can go on choosing while the budget lasts.
    ShowPart(completeButton);
}

}  // namespace game
