/*
 * Lays out, slides and animates the fan of one character at a time, working straight on that
 * character's own `hasCards` list. `Load` puts the old hand away, then resets, places and slides
 * in the new one. `Unload` slides the hand out and ends in `FinishUnload`, which parks the cards
 * and runs the waiting callback. Layout takes two steps: `Reposition` only stores places on the
 * cards and `Reorder` moves them there, so `Reposition` has to run first.
 */
#include "game/battle/cards/card_hand.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/hud/ui_deck_box.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

constexpr float kSmallestStep = 80;
constexpr float kSlideTime = 0.15f;
constexpr float kDrawTime = 0.5f;
constexpr Vec3 kRotationInDeck{0, 0, -90};
constexpr float kScaleInDeck = 0.1f;
constexpr float kScaleOnShow = 2;

}  // namespace

REGISTER_TYPE(CardHand, Component)

void CardHand::OnCreate() {
    view->SetAnchoredY(-hideHeight);
    reserve->GetObject()->SetActive(false);
}

const CardHand::Cards& CardHand::cards() const {
    static const Cards kNone;
    return shown_ ? shown_->hasCards : kNone;
}

Ref<Card> CardHand::Create(int cardId, Ref<BattleCharacter> owner) {
    const Ref<Card> card = Spawn(cardTemplate, reserve)->Setting(owner, cardId);
    card->GetTransform()->SetLocalScale(handScale);
    for (const Ref<VornStone> stone : owner->eqippedVornStones) stone->EventCard(card);
    return card;
}

void CardHand::Load(Ref<BattleCharacter> character, bool isUnloadAndLoad) {
    if (isUnloadAndLoad) {
        Unload([this, character] { Load(character, /*isUnloadAndLoad=*/false); });
        // Has to follow `Unload`, which clears this field; the new owner is thus set while the old
        // hand still slides out.
        linkedBattleCharacter = character;
        return;
    }
    // A slide out that is still under way would park the new hand when it ended.
    onUnloaded_ = nullptr;
    // The callback is cleared first so that this can't start an older load that was still waiting.
    FinishUnload();

    linkedBattleCharacter = shown_ = character;
    usingCard = nullptr;
    Reset();
    SetActive(true);
}

void CardHand::Unload(std::function<void()> onEnd) {
    StopAllRoutines();
    linkedBattleCharacter = nullptr;
    onUnloaded_ = std::move(onEnd);
    if (!shown_) return FinishUnload();

    SetActive(false);
    unloading_.Kill();
    unloading_ = tween::After(this, kSlideTime, [this] { FinishUnload(); });
}

void CardHand::FinishUnload() {
    unloading_.Kill();
    for (const Ref<Card> card : cards()) {
        card->GetObject()->SetActive(false);
        card->GetTransform()->SetParent(reserve, /*keepWorldPose=*/false);
    }
    shown_ = nullptr;
    // Emptied before it is called, because the callback may be a `Load`, which assigns
    // `onUnloaded_` and comes back into this method.
    if (const auto onEnd = std::exchange(onUnloaded_, nullptr)) onEnd();
}

Tween CardHand::SetActive(bool isActive) {
    // All gestures are cancelled before the first lock is set, so a call to `OnUsingCard` on the
    // way can't overwrite a lock.
    for (const Ref<Card> card : cards()) {
        if (!isActive) card->CancelGesture();
    }
    for (const Ref<Card> card : cards()) {
        card->IsLocked = !isActive;
        if (isActive) {
            card->APUpdate();
        } else {
            FXHelper::Stop(card->fxActive);
        }
    }
    tween::Kill(view);
    return tween::AnchoredMove(view, {0, isActive ? 0 : -hideHeight}, kSlideTime);
}

void CardHand::Reset() {
    for (const Ref<Card> card : cards()) card->Reset();
    Reposition();
    Reorder(/*isAnimate=*/false, 0, 0);
}

void CardHand::Reposition() {
    const int count = static_cast<int>(cards().size());
    // With a spacing of 120 and a delta of 5, five cards stand 95 apart, while ten would give 70
    // and are held at 80.
    const float step = std::max(kSmallestStep, spacing - spacingDelta * static_cast<float>(count));
    const float tilt = std::max(1.0f, rotationZ - static_cast<float>(count)) * (count % 2 == 0 ? 0.5f : 1);
    // Places are centred on zero: three cards at a step of 80 get x -80, 0 and 80, and a tilt of 1
    // gives them angles 1, 0 and -1.
    float x = -static_cast<float>(count - 1) * step / 2;
    const int cardsLeftOfCentre = count / 2;
    float angle = tilt * static_cast<float>(cardsLeftOfCentre);
    for (const Ref<Card> card : cards()) {
        card->GetObject()->SetActive(true);
        card->savePosition = {x, 0, 0};
        card->saveRotation = Quat::Euler({0, 0, angle});
        x += step;
        angle -= tilt;
    }
}

void CardHand::Reorder(bool isAnimate, float animateDelay, float animateTime) {
    for (const Ref<Card> card : cards()) {
        const Ref<RectTransform> rect = card->rectTransform;
        if (rect->Parent() != view) rect->SetParent(view, /*keepWorldPose=*/false);
        card->onUsing = Owned(this, &CardHand::OnUsingCard);
        if (card->state != Card::State::None && card->state != Card::State::Getting) continue;

        tween::Kill(rect);
        if (!isAnimate) {
            rect->SetAnchoredPosition(card->savePosition.XY());
            rect->SetLocalRotation(card->saveRotation);
            rect->SetLocalScale(handScale);
            continue;
        }
        tween::AnchoredMove(rect, card->savePosition.XY(), animateTime).SetDelay(animateDelay);
        tween::LocalRotate(rect, card->saveRotation, animateTime).SetDelay(animateDelay);
        tween::Scale(card->pivot, 1, animateTime).SetDelay(animateDelay).OnComplete([card] {
            if (card->state == Card::State::Getting) card->state = Card::State::None;
        });
    }
}

void CardHand::AddCards(Cards drawn) {
    StartRoutine(AddCardsRoutine(std::move(drawn)));
}

Routine CardHand::AddCardsRoutine(Cards drawn) {
    // After a `Load` that unloads first, `shown_` is still the old hero until the slide ends, and
    // `Reposition` would place the wrong hand.
    if (unloading_.IsActive()) co_await unloading_;
    Reposition();
    for (const Ref<Card> card : drawn) card->GetObject()->SetActive(false);
    for (const Ref<Card> card : drawn) {
        if (!card) continue;
        FlyIn(card);
        co_await WaitSeconds(kDrawTime);
        if (card) tween::Kill(card->pivot);
        Reorder(/*isAnimate=*/true, 0, kDrawTime);
    }
}

void CardHand::FlyIn(Ref<Card> card) {
    if (!deckBox) deckBox = DungeonManager::Instance().panelBattle->deckBox;
    const Ref<RectTransform> rect = card->rectTransform;
    // `Reorder` for an earlier drawn card can also start tweens on the cards that are still
    // waiting, and those would pull this one off its flight.
    tween::Kill(rect);
    tween::Kill(card->pivot);
    rect->SetParent(view, /*keepWorldPose=*/false);
    rect->SetAsLastSibling();
    card->GetObject()->SetActive(true);
    card->state = Card::State::Getting;
    // `OnUsingCard` sets locks only when it is called, so a card that arrives while another is in
    // use takes its lock here.
    card->IsLocked = static_cast<bool>(usingCard);

    rect->SetPosition(deckBox->GetTransform()->Position());
    rect->SetLocalEulerAngles(kRotationInDeck);
    card->pivot->SetLocalScale(kScaleInDeck);
    tween::Move(rect, gettingTransform->Position(), kDrawTime);
    tween::LocalRotate(rect, card->saveRotation, kDrawTime);
    tween::Scale(card->pivot, kScaleOnShow, kDrawTime);
    Audio::PlayNamed("card-draw");
}

void CardHand::OnUsingCard(Ref<Card> card) {
    usingCard = card;
    // A null card unlocks the whole hand; otherwise only the card in use stays unlocked.
    for (const Ref<Card> held : cards()) held->IsLocked = card && held != card;
}

void CardHand::ClearAndRemoveAll() {
    Unload();
    // Cuts the slide short; `Unload` has already replaced any waiting callback with an empty one,
    // so no new hand is loaded.
    FinishUnload();
    usingCard = nullptr;
    for (const Ref<Card> card : GetObject()->GetComponentsInChildren<Card>(/*includeInactive=*/true)) Recycle(card);
}

void CardHand::RemoveCard(Ref<Card> card) {
    if (shown_) std::erase(shown_->hasCards, card);
}

}  // namespace game
