/*
 * Deals an opening hand to each party member and lets the player exchange marked cards before the
 * battle goes on. `Show` draws through the character records and spawns a card view for each draw;
 * pressing a view toggles it in `selectedCards`, which decides whether the change or the complete
 * button is offered. The change writes to the records at once and animates the views afterwards.
 * Completing returns the views to the pool and runs the stored callback.
 */
#include "game/battle/hud/ui_panel_start_card.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/hud/portrait.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

constexpr float kCardScale = 0.35f;
constexpr float kShrinkTime = 0.1f;
constexpr float kGrowTime = 0.2f;

}  // namespace

REGISTER_TYPE(UIStartCardFrame, Component)
REGISTER_TYPE(UIPanelStartCard, Component, CBButtonChange, CBButtonComplete)

void UIPanelStartCard::Show(std::function<void()> onClosed) {
    onClosed_ = std::move(onClosed);
    GetObject()->SetActive(true);
    // Views from an earlier showing go back to the pool before new ones are dealt, so the lists
    // describe this deal alone.
    RecycleCards();
    isCompleteMode = false;
    const DungeonManager::Characters& party = DungeonManager::Instance().characters;
    // Party members and frames are paired by position. A party larger than the list of frames
    // makes `at` throw.
    for (std::size_t i = 0; i < party.size(); ++i) Deal(party[i], *cardFrames.at(i));
    UpdateButtons();
}

void UIPanelStartCard::Deal(Ref<BattleCharacter> hero, UIStartCardFrame& frame) {
    UserDataCharacter& record = *hero->characterUserData;
    record.ResetDeckCard();
    ShowPortrait(*frame.characterRawImage, record.id);
    std::vector<Ref<Card>>& dealt = cardDict[record.id];
    // A draw that yields no positive id adds no view, so a short deck gives a shorter row. Views
    // are stored in draw order because `CBButtonChange` takes a view's position as its place in
    // the hand.
    for (int i = 0; i < record.cardHandMax; ++i) {
        const int cardId = record.GetCard(/*isAddHand=*/true);
        if (cardId <= 0) continue;
        const Ref<Card> card = Spawn(cardTemplate, frame.scrollView->content);
        Offer(card, hero, cardId);
        card->rectTransform->SetLocalScale(kCardScale);
        card->rectTransform->SetPivot({0, 0.5f});
        dealt.push_back(card);
    }
}

void UIPanelStartCard::Offer(Ref<Card> card, Ref<BattleCharacter> hero, int cardId) {
    card->GetModeSetting(hero, cardId, Owned(this, &UIPanelStartCard::OnSelectedCard));
}

void UIPanelStartCard::OnSelectedCard(Ref<Card> card) {
    if (isCompleteMode) return;
    // `std::erase` returns how many entries it removed, so one call both deselects the card and
    // tells whether it had been selected.
    const bool wasSelected = std::erase(selectedCards, card) > 0;
    if (!wasSelected) selectedCards.push_back(card);
    card->SetChangeMark(!wasSelected);
    UpdateButtons();
}

void UIPanelStartCard::CBButtonChange() {
    isCompleteMode = true;
    FXHelper::PlaySound(GetComponent<AudioSource>());
    // The exchange empties the selection while the loop walks the old list. `UpdateButtons` then
    // finds nothing selected and offers the complete button.
    for (const Ref<Card> card : std::exchange(selectedCards, {})) {
        const Ref<BattleCharacter> hero = card->battleCharacterRef;
        const std::vector<Ref<Card>>& dealt = cardDict.at(hero->ID());
        // The third card dealt has index 2, and that slot of the hand is redrawn.
        const auto index = static_cast<int>(std::ranges::find(dealt, card) - dealt.begin());
        const int newId = hero->characterUserData->ChangeHandCard(index);

        FXHelper::Play(card->fxChange);
        // The record already holds the new card; the view keeps its old face until it has shrunk
        // to nothing, then takes the new one and grows back.
        tween::Scale(card->pivot, 0, kShrinkTime).OnComplete(Owned(this, [this, card, hero, newId] {
            Offer(card, hero, newId);
            card->pivot->SetLocalScale(0);
            tween::Scale(card->pivot, 1, kGrowTime).SetEase(Ease::OutBack);
        }));
    }
    UpdateButtons();
}

void UIPanelStartCard::CBButtonComplete() {
    RecycleCards();
    GetObject()->SetActive(false);
    // The callback runs last and is taken out of the member first, so it may call `Show` again
    // without its new callback being overwritten.
    if (const auto onClosed = std::exchange(onClosed_, nullptr)) onClosed();
}

void UIPanelStartCard::RecycleCards() {
    for (const auto& entry : cardDict) {
        for (const Ref<Card> card : entry.second) Recycle(card);
    }
    cardDict.clear();
    selectedCards.clear();
}

void UIPanelStartCard::UpdateButtons() {
    changeButton->GetObject()->SetActive(!selectedCards.empty());
    completeButton->GetObject()->SetActive(selectedCards.empty());
}

}  // namespace game
