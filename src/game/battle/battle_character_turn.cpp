/*
 * Runs a character's part in the turn cycle: the cooldown fills, action points come in, cards are
 * drawn, played or put back, and health changes. BattleReady opens a fight, TimeUpdate drives it,
 * and BattleClear or Restore bring the character back to a starting state. The lasting values live
 * in characterUserData, and the Refresh methods copy them to Display and to infoFrame, which may
 * be null. hasCards holds the card objects for the saved hand and must stay in step with it,
 * because cards are looked up in the record by their index in hasCards.
 */
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/cards/card.h"
#include "game/battle/effects/battle_effect.h"
#include "game/battle/hud/ui_character_info_frame.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kPlayedCardLifetime = 3;
constexpr float kDrawInterval = 0.05f;
constexpr float kDrawnCardsTime = 1.5f;

// Appends without checking, so a hand that is already built would be doubled. The saved ids are
// left as they are.
void CreateSavedHand(BattleCharacter& character) {
    for (const int cardId : character.characterUserData->cardHandIds) {
        character.hasCards.push_back(DungeonManager::Instance().CreateCard(cardId, &character));
    }
}

}  // namespace

void BattleCharacter::BattleReady() {
    if (IsDead()) return;
    if (IsPlayer()) RecycleCards();
    CreateSavedHand(*this);
    Display->SetActive(true);
    Display->BattleMode();
    RefreshAP();
    // A chest wakes up.
    if (animator->CurrentState().name == "Shut") animator->CrossFade("Idle", 0.2f);
    if (firstLine > 0 && line == 0) AddBattleEffect(BattleEffect::kFrontLineEffectId, 0, 1);
    state = State::Ready;
}

void BattleCharacter::TimeUpdate(float dt) {
    // The clock stands still outside the Battle state, which is how GetCardsRoutine halts it by
    // pushing an Event state.
    if (state != State::Ready || DungeonManager::Instance().state() != DungeonState::Battle) return;
    // An enemy does not charge until it has reserved the card it is going to play.
    if (IsEnemy() && characterUserData->reserveUseCardId == 0) return;

    if (!characterUserData->TimeUpdate(dt)) {
        isCharged_ = false;
        RefreshCooltime();
    } else if (IsEnemy()) {
        AddAPCount(1, /*withCooltimeFull=*/false);
    } else {
        // The turn may be some frames in coming: the hero is frozen, or a stone is drawing cards for it.
        if (!std::exchange(isCharged_, true)) Charge();
        // Called again on each update while the cooldown is full. isCharged_ guards just Charge,
        // so the points are granted once per filling.
        if (onSelected) onSelected(this);
    }
    for (const Ref<BattleEffect> effect : usedBattleEffects) effect->TimeUpdate(dt);
}

void BattleCharacter::Charge() {
    FXHelper::Play(Display->fxChargeAP);
    AddAPCount(characterUserData->apGetCount, /*withCooltimeFull=*/false);
    // Loops over a copy, because an effect may add or remove effects while it handles the event.
    for (const Ref<BattleEffect> effect : std::vector(usedBattleEffects)) effect->EventChargeAP();
    for (const Ref<VornStone> stone : eqippedVornStones) stone->EventChargeAP();
}

int BattleCharacter::AddAPCount(int size, bool withCooltimeFull) {
    // The change is limited so that the count cannot drop below zero: with 2 points, a size of -5
    // becomes -2.
    characterUserData->AddAP(std::max(size, -APCount()), withCooltimeFull);
    RefreshAP();
    RefreshCooltime();
    return APCount();
}

void BattleCharacter::ResetCooltime(bool withAP) {
    characterUserData->cooltime = 0;
    // Cleared together with the cooldown, or the next filling would pass without a charge.
    isCharged_ = false;
    if (withAP) {
        characterUserData->apCount = 0;
        RefreshAP();
    }
    RefreshCooltime();
}

void BattleCharacter::RefreshAP() {
    if (infoFrame) infoFrame->SetAPCount(APCount(), MaxAPCount());
    Display->SetAPCount(APCount(), MaxAPCount());
    // The cards are told as well, since their cost is paid from these points.
    for (const Ref<Card> card : hasCards) card->APUpdate();
}

void BattleCharacter::RefreshCooltime() {
    if (infoFrame) infoFrame->SetCooltimeValue(characterUserData->cooltime);
    Display->SetCooltimeValue(characterUserData->cooltime);
}

Ref<Card> BattleCharacter::GetCard(bool isShowDisplay, bool isAutoHide) {
    if (IsDead()) return nullptr;
    // Asked before the draw, because the draw itself can empty the deck. Taking the last card is
    // free, and the next draw from the empty deck hurts.
    const bool hadCards = characterUserData->CheckHasDeckCards();
    const int cardId = characterUserData->GetCard(/*isAddHand=*/true);
    // Ids of 0 or less mean that no card came, and then there is no damage either.
    if (cardId <= 0) return nullptr;

    const Ref<Card> card = DungeonManager::Instance().CreateCard(cardId, this);
    hasCards.push_back(card);
    if (isShowDisplay) Display->ShowGetCard(this, cardId, isAutoHide);
    if (!hadCards) TakeEmptyDeckDamage();
    return card;
}

void BattleCharacter::TakeEmptyDeckDamage() {
    const auto& rules = GameDataManager::GetData().gameDataSystem[GameDataSystem::kRowId].card;
    // With a first damage of 5, an addition of 2 and a count of 3, the power is 5 + 2 * 3 = 11.
    // Both values must be set in the data row, as value() throws on an empty one.
    const int power =
        rules.emptyDamageFirst.value() + rules.emptyDamageAdd.value() * characterUserData->CardDamageCount();
    Damage({.attackAttr = EnumDataBattleAttr::Physics,
            .Power = power,
            .reactionId = 1,
            .deadId = 1,
            .useHitEffect = true});
    DungeonManager::Instance().PrintNoticeMessage(TextHelper::Get("카드데미지피해메시지", power));
}

Routine BattleCharacter::GetCardsRoutine(int count) {
    if (DungeonManager::Instance().IsBattleDecided()) co_return;
    // Must be matched by the PopState at the end, so the routine has to run through. Four cards
    // hold the battle for 4 * 0.05 + 1.5 = 1.7 seconds.
    DungeonManager::Instance().PushState(DungeonState::Event);
    for (int i = 0; i < count; ++i) {
        GetCard(/*isShowDisplay=*/true, /*isAutoHide=*/false);
        co_await WaitSeconds(kDrawInterval);
    }
    co_await WaitSeconds(kDrawnCardsTime);
    Display->ClearGetCards(/*withAnimate=*/true);
    DungeonManager::Instance().PopState(DungeonState::Event);
}

void BattleCharacter::ReserveChangeCard(Ref<Card> card) {
    // Works as a toggle: a card that is already marked is unmarked, any other is marked.
    if (std::erase(reserveChangeCards, card) == 0) reserveChangeCards.push_back(card);
}

void BattleCharacter::Turn(bool isTurn) {
    if (infoFrame) infoFrame->Select(isTurn);
    if (IsPlayer()) Display->TurnMode(isTurn);
    RB->isKinematic = isTurn;
    if (isTurn) return;

    // Marked cards go back when the turn ends, not when they are marked.
    for (const Ref<Card> card : std::exchange(reserveChangeCards, {})) {
        // The index is taken before the erase, and record and hasCards lose the card together.
        // With A and C marked in a hand of A, B, C, index 0 goes first, and C is then found at 1.
        characterUserData->HandCardToDeck(HandIndex(card));
        std::erase(hasCards, card);
        Recycle(card);
    }
}

int BattleCharacter::HandIndex(Ref<Card> card) const {
    // A card that is not in the hand gives the size of hasCards, which is no valid index, so
    // callers must ask before they erase.
    return static_cast<int>(std::ranges::find(hasCards, card) - hasCards.begin());
}

void BattleCharacter::RecycleCards() {
    // The marks would otherwise point to cards that are back in the pool. The saved hand is not
    // touched, so CreateSavedHand can build it again.
    reserveChangeCards.clear();
    for (const Ref<Card> card : std::exchange(hasCards, {})) Recycle(card);
}

void BattleCharacter::ReserveUseCard(int cardId) {
    characterUserData->reserveUseCardId = cardId;
    StatUpdate();
    Display->ClearGetCards(/*withAnimate=*/false);
    Display->ShowGetCard(this, cardId, /*isAutoHide=*/false);
}

void BattleCharacter::OnUsedCard(Ref<Card> card) {
    // An enemy pays in OnUseCardEnd instead, where it loses all its points and its reserved card.
    if (!IsPlayer()) return;
    AddAPCount(-card->spendAP(), /*withCooltimeFull=*/false);
    characterUserData->UsedCard(HandIndex(card));
    std::erase(hasCards, card);
    std::erase(reserveChangeCards, card);
    // The card leaves the hand at once, but its object stays for 3 seconds before it goes to the
    // pool.
    Recycle(card, kPlayedCardLifetime);
}

void BattleCharacter::OnUseCardEnd() {
    const bool wasCounterAttack = std::exchange(isCounterAttacking_, false);
    if (!IsEnemy()) return;
    ResetCooltime(/*withAP=*/true);
    // After a counter-attack its graph is still waiting to play the reserved card, and would never choose another.
    if (!wasCounterAttack) characterUserData->reserveUseCardId = 0;
}

void BattleCharacter::SetStateReady() {
    // A dead character keeps its state, so a late call at the end of an action cannot bring it
    // back into the fight.
    if (IsAlive()) state = State::Ready;
}

void BattleCharacter::SetStateAction() {
    if (IsAlive()) state = State::Action;
}

int BattleCharacter::AddHP(int val) {
    if (val > 0) {
        // SetHP has no upper limit, so health may stand above the maximum. At 120 of 100 the limit
        // below would turn a heal into -20.
        if (IsDead() || HP() > MaxHP()) return HP();
        // At 90 of 100 a heal of 30 becomes 10, and that is also the number shown. Damage is not
        // cut: at 5 health a hit of 8 is shown in full and leaves 0.
        val = std::min(val, MaxHP() - HP());
    }
    if (infoFrame) infoFrame->AddHP(static_cast<float>(val));
    Display->AddHP(static_cast<float>(val), /*isPrintValue=*/true);
    characterUserData->hp = std::max(0, HP() + val);
    for (const Ref<VornStone> stone : eqippedVornStones) stone->EventChangeHP();
    return HP();
}

void BattleCharacter::SetHP(int newHP) {
    characterUserData->hp = std::max(0, newHP);
    if (infoFrame) infoFrame->SetHP(characterUserData);
    Display->SetHP(characterUserData);
    for (const Ref<VornStone> stone : eqippedVornStones) stone->EventChangeHP();
}

void BattleCharacter::BattleClear() {
    // Loot that is still to fall would miss the reward phase.
    if (pendingDrop_.IsRunning()) ItemDrop();
    EndAllEffects();
    // The deck in the record and the card objects are reset together, so neither is left holding
    // an old hand.
    characterUserData->ResetDeckCard();
    RecycleCards();
    ResetCooltime(/*withAP=*/true);
    if (infoFrame) infoFrame->SetExp(characterUserData);
    Display->SetExp(characterUserData);
    if (IsAlive()) Display->ClearMode();
}

void BattleCharacter::BattleEnd() {
    Display->NormalMode();
}

void BattleCharacter::Restore(int recoveryHP) {
    EndAllEffects();
    // A monster takes its loot back; the same roll falls again when it next dies.
    RecycleLoot();
    GetObject()->SetActive(true);
    state = State::Ready;
    animator->SetBool("isDead", false);
    if (IsEnemy() && IsDead()) characterUserData->reserveUseCardId = 0;
    if (IsEnemy()) SetGraphEnabled(true);
    // A hero who was down when the battle was loaded got no cards then.
    if (IsPlayer() && hasCards.empty()) CreateSavedHand(*this);

    ResetCooltime(/*withAP=*/true);
    // SetHP and not AddHP, which refuses to heal the dead.
    SetHP(recoveryHP);
    StatUpdate();
    Display->SetActive(true);
    Display->BattleMode();
    RB->useGravity = true;
    // Characters for which IsMosSky holds stay kinematic, so gravity does not pull them down.
    RB->isKinematic = IsMosSky();
    coll->SetEnabled(true);
    StepTo(savePosition);
}

}  // namespace game
