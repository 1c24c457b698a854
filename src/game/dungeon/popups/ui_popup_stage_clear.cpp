/*
 * Gathers the loot of a battle and lets the player take one card or none. AddItem may fill the
 * list before the popup opens; Open then deals either a fixed first hand or a random one. A chosen
 * card and a refusal both pass through a question into OnCompleted, which stores the card, empties
 * both lists, closes and then calls onClosed_. Dealing counts what is already in `cards`, so it
 * relies on the last opening having ended there.
 */
#include "game/dungeon/popups/ui_popup_stage_clear.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_item.h"
#include "game/battle/cards/card.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/shuffe_utility.h"
#include "game/core/system_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr std::size_t kOfferSize = 3;
/// One for each place in the party.
constexpr int kFirstOffer[kOfferSize] = {23, 5, 19};

const std::vector<int>& GainableCards(Ref<BattleCharacter> hero) {
    return GameDataManager::GetData().gameDataCharacter[hero->ID()].getCards;
}

}  // namespace

REGISTER_TYPE(UIPopupStageClear, UIPopup, CBButtonCancel)

void UIPopupStageClear::AddItem(Ref<BattleItem> item) {
    const GameDataItem& row = GameDataManager::GetData().gameDataItem[item->itemId];
    InventoryRecord record;
    // Dropped equipment brings its own record and gets a cell to itself, even beside another piece
    // with the same id.
    if (row.catagory == EnumDataItemCatagory::DropEquipItem) {
        record = item.As<BattleItemDropEquipItem>()->dropEquipItemData;
    } else {
        // Items and weapons are numbered apart, so an id alone does not tell a stack.
        const auto stack =
            std::ranges::find_if(items, [&](auto cell) { return cell->ItemUserData() && cell->ID() == item->itemId; });
        // A repeated drop raises the count of the cell already there, so no new one is spawned:
        // two drops of 5 show as one cell of 10.
        if (stack != items.end()) return (*stack)->AddCount(LootAmount(row));
        record = std::make_shared<UserDataItem>(item->itemId, LootAmount(row));
    }
    items.push_back(Spawn(itemTemplate, rewardItemFrameTransform));
    items.back()->Setting(record, {});
}

void UIPopupStageClear::ClearItems() {
    RecycleChildren(rewardItemFrameTransform);
    items.clear();
}

void UIPopupStageClear::Open(std::function<void()> onClosed) {
    onClosed_ = std::move(onClosed);
    Open();
    FXHelper::PlaySound(GetComponent<AudioSource>());
    MakeGetCards();
    Unfold(rootCardFrame);
}

void UIPopupStageClear::MakeGetCards() {
    const DungeonManager::Characters& party = DungeonManager::Instance().characters;
    if (!Tutorials().Check(TutorialCode::CheckFirstBattle)) {
        // Pairs by position: the first hero is offered card 23, the second 5 and the third 19, so
        // the party must have three members. Decks are not consulted.
        for (std::size_t i = 0; i < kOfferSize; ++i) Offer(party.at(i), kFirstOffer[i]);
        // Set when the hand is dealt and not when a card is taken, so declining uses up the fixed
        // offer too.
        Tutorials().SetCode(TutorialCode::CheckFirstBattle);
        return;
    }

    // New means absent from this hero's deck and not yet on offer, whichever hero it is offered
    // for.
    const auto isNew = [this](Ref<BattleCharacter> hero, int cardId) {
        return !hero->characterUserData->IsHasDeckCard(cardId) &&
               std::ranges::none_of(cards, [cardId](auto card) { return card->id == cardId; });
    };
    const auto hasCandidate = [&](Ref<BattleCharacter> hero) {
        return std::ranges::any_of(GainableCards(hero), [&](int cardId) { return isNew(hero, cardId); });
    };
    // A draw that misses is simply repeated, so the second condition is what ends the loop once no
    // hero has a new card left. The offer can therefore hold fewer than three cards, or none.
    while (cards.size() < kOfferSize && std::ranges::any_of(party, hasCandidate)) {
        const Ref<BattleCharacter> hero = ShuffeUtility::RandomValue(party);
        // A hero with nothing to gain would leave the card draw below an empty list to pick from.
        if (GainableCards(hero).empty()) continue;
        // The hero is drawn before the card, so a long list does not raise a hero's chance of
        // being drawn.
        const int cardId = ShuffeUtility::RandomValue(GainableCards(hero));
        if (isNew(hero, cardId)) Offer(hero, cardId);
    }
}

void UIPopupStageClear::Offer(Ref<BattleCharacter> hero, int cardId) {
    const auto& collection = UserDataManager::Instance().Player->gameSystem.gettedCardIds;
    const Ref<Card> card = Spawn(cardTemplate, rootCardFrame);
    card->GetModeSetting(hero, cardId, Owned(this, &UIPopupStageClear::OnSelectedCard));
    card->GetTransform()->SetLocalScale(viewCardScale);
    card->ViewCharacterThumbnailAndHasInfo();
    // The mark goes by gettedCardIds and not by the deck: a card that this hero's deck lacks goes
    // unmarked if its id is already listed there.
    card->newMark->SetActive(std::ranges::find(collection, cardId) == collection.end());
    cards.push_back(card);
}

void UIPopupStageClear::OnSelectedCard(Ref<Card> card) {
    if (!IsOpen()) return;
    AskYesNo(TextHelper::Get("카드획득확인", GameDataManager::GetCardName(card->id)), "획득", "아니오",
             Owned(this, [this, card] { OnCompleted(card); }));
}

void UIPopupStageClear::CBButtonCancel() {
    if (!IsOpen()) return;
    AskYesNo(TextHelper::Get("카드미획득확인"), "예", "아니오", Owned(this, [this] { OnCompleted(nullptr); }));
}

void UIPopupStageClear::OnCompleted(Ref<Card> card) {
    if (card) {
        card->battleCharacterRef->characterUserData->AddDeckCard(card->id);
        // Raised before the cards are recycled below, so listeners still get the card as it was
        // offered.
        SystemManager::Instance().onGetCard.Raise(card);
    }
    ClearItems();
    RecycleChildren(rootCardFrame);
    cards.clear();
    Close();
    // Emptied before the call, so the callback can open the popup again and leave a new one in its
    // place.
    if (const auto onClosed = std::exchange(onClosed_, {})) onClosed();
}

}  // namespace game
