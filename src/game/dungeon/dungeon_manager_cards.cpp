/*
 * Plays cards and works out whom they may hit. UseCard hides the turn's display, spawns the card's
 * state machine and lists it in runningCards_; OnUseCardEnd takes it off again and either lets a
 * decided battle go on to its clear or resumes play. ResumeAfterCard then leads to a pending
 * counter-attack, back to the hero's turn, or to free battle. Target queries filter copies of the
 * spot's character list, so the spot itself stays as it is. The remaining methods handle target
 * marks, taps on characters and the inventory.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "game/battle/actions/card_fsm.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/cards/preview_card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_notice_message.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/character/ui_popup_character_viewer.h"

namespace game {
namespace {

using Team = EnumDataTargetTeam;

constexpr float kTargetingMarkSize = 0.5f;

Team SideOf(Ref<BattleCharacter> character) {
    return character->IsPlayer() ? Team::MyTeam : Team::EnemyTeam;
}

void KeepFrontLine(DungeonManager::Characters& characters) {
    int front = 0;
    for (const Ref<BattleCharacter> character : characters) front = std::max(front, character->line);
    std::erase_if(characters, [front](Ref<BattleCharacter> character) { return character->line != front; });
}

}  // namespace

Ref<Card> DungeonManager::CreateCard(int cardId, Ref<BattleCharacter> owner) {
    return cardHand->Create(cardId, owner);
}

void DungeonManager::UseCard(Ref<Card> card, Ref<BattleCharacter> target) {
    if (CheckState(State::Ending)) return;
    // Once the battle is decided the state belongs to the clear or the defeat, and a late card
    // must not overwrite it.
    if (!isBattleDecided_) SetState(State::Acting);
    if (turnCharacter) {
        selectedCharacterMark->GetObject()->SetActive(false);
        panelBattle->Hide();
        turnCharacter->Display->ShowStatUI(false);
        cardHand->Unload();
        // The stones that hear of the card are those of the character whose turn it is, whoever
        // owns the card.
        for (const Ref<VornStone> stone : turnCharacter->eqippedVornStones) stone->EventUseCard(*card->cardDP);
        if (turnCharacter->IsPlayer()) SystemManager::Instance().onUsedCard.Raise(card);
    }

    LogInfo(fmt::format("character {} plays card {}", card->battleCharacterRef->ID(), card->id));
    const auto fsm = Spawn(GameDataManager::Instance().GetCardFSM(card->id))->GetComponent<CardFSM>();
    // Listed before Run, because a card that ended at once would otherwise be added after its
    // removal, and LastCardRoutine would wait for it for ever.
    runningCards_.push_back(fsm);
    fsm->Init(card->battleCharacterRef, nullptr, nullptr, card->cardDP);
    fsm->Run(target, Owned(this, &DungeonManager::OnUseCardEnd));
}

void DungeonManager::OnUseCardEnd(Ref<CardFSM> fsm) {
    std::erase(runningCards_, fsm);
    fsm->owner->OnUseCardEnd();
    fsm->owner->SetStateReady();
    if (turnCharacter) {
        turnCharacter->Display->ShowStatUI(true);
        for (const Ref<VornStone> stone : turnCharacter->eqippedVornStones) stone->EventUseEndCard(*fsm->cardDP);
    }
    // Tested first, so that a card ending after the final blow does not reopen the turn. In states
    // other than Acting an undecided battle is left as it is.
    if (isBattleDecided_) {
        if (turnCharacter) cardHand->Reset();
        if (CheckState(State::Clearing)) SetState(State::Clear);
    } else if (CheckState(State::Acting)) {
        ResumeAfterCard();
    }
}

void DungeonManager::OnCounterAttackUnmade() {
    if (state() != State::CounterAttack || isBattleDecided_ || CheckState(State::Ending)) return;
    ResumeAfterCard();
}

void DungeonManager::ResumeAfterCard() {
    // Reads and clears the flag in one step, so a counter-attack is entered once. When that attack
    // is not made, OnCounterAttackUnmade comes back here, finds false and goes on to the turn or
    // the battle.
    if (std::exchange(isCounterAttackState, false)) return PushState(State::CounterAttack);
    if (!turnCharacter) return SetState(State::Battle);

    // Must precede the death test, since SelectedCharacter(nullptr) is ignored unless the state is
    // Battle or Turn.
    SetState(State::Turn);
    panelBattle->Turn(turnCharacter);
    // A counter-attack can fell the hero in its own turn.
    if (turnCharacter->IsDead()) return SelectedCharacter(nullptr);
    // UseCard has already unloaded the hand, so there is nothing to swap out.
    cardHand->Load(turnCharacter, /*isUnloadAndLoad=*/false);
    selectedCharacterMark->GetObject()->SetActive(true);
}

Team DungeonManager::GetTargetTeam(Ref<BattleCharacter> ownerCharacter, Team targetTeam) {
    // Card data names sides as its owner sees them. For a monster, MyTeam becomes EnemyTeam and
    // the reverse, while All and Self stay the same.
    return ownerCharacter->IsPlayer() ? targetTeam : ReverseTeam(targetTeam);
}

Team DungeonManager::ReverseTeam(Team team) {
    return team == Team::MyTeam ? Team::EnemyTeam : team == Team::EnemyTeam ? Team::MyTeam : team;
}

std::optional<DungeonManager::Characters> DungeonManager::GetBattleCharacters(Team targetTeam,
                                                                              EnumDataTargetMethod targetMethod,
                                                                              EnumDataMOS targetMos,
                                                                              bool withoutShadow) const {
    // No value means that the card aims at its owner, whom this method does not know; an empty
    // list means that nobody fits.
    if (targetTeam == Team::Self) return std::nullopt;
    Characters targets = nowBattleSpot->characters;
    std::erase_if(targets, [&](Ref<BattleCharacter> character) {
        // Drops the dead for ordinary methods and the living for Dead. The team is compared as an
        // absolute side, so a monster's target has to go through GetTargetTeam first.
        return character->IsDead() != (targetMethod == EnumDataTargetMethod::Dead) ||
               (targetTeam != Team::All && SideOf(character) != targetTeam) ||
               (targetMos != EnumDataMOS::None && character->characterGameData->mos != targetMos) ||
               (withoutShadow && character->IsShadowed());
    });
    // Done last, so the front is sought among those who passed: if the whole front line is
    // shadowed and shadows are excluded, the next line counts as the front.
    if (targetMethod == EnumDataTargetMethod::Line) KeepFrontLine(targets);
    return targets;
}

DungeonManager::Characters DungeonManager::GetAllBattleCharacters(Team targetTeam) const {
    Characters side = nowBattleSpot->characters;
    // The dead stay in, which CollectRewardsRoutine needs to gather the loot of fallen enemies.
    // All or Self would give an empty list, as SideOf returns neither.
    std::erase_if(side, [&](Ref<BattleCharacter> character) { return SideOf(character) != targetTeam; });
    return side;
}

std::vector<Ref<ParticleSystem>> DungeonManager::AddTargetingMarks(const Characters& targets) {
    std::vector<Ref<ParticleSystem>> marks;
    for (const Ref<BattleCharacter> target : targets) {
        const Ref<ParticleSystem> mark = Spawn(targetingMarkTemplate, target->GetTransform());
        mark->GetObject()->SetLayerRecursively(Layer::TransparentFX);
        // The mark inherits its target's scale, so that is divided out: on a target of scale 2 it
        // gets 0.25 and still appears at 0.5. Only x is read, which presumes an even scale other
        // than 0.
        mark->GetTransform()->SetLocalScale(kTargetingMarkSize / target->GetTransform()->LocalScale().x);
        marks.push_back(mark);
    }
    return marks;
}

void DungeonManager::RemoveTargetingMark(const std::vector<Ref<ParticleSystem>>& marks) {
    // The caller's list is left untouched, so it must not use these marks afterwards.
    for (const Ref<ParticleSystem> mark : marks) Recycle(mark);
}

void DungeonManager::PrintNoticeMessage(const std::string& message) {
    noticeMessage->Print(message);
}

void DungeonManager::OnCharacterSelectUp(Ref<BattleCharacter> character) {
    if (TakesWorldTaps()) {
        OpenCharacterViewer(character);
    } else {
        previewCardHand->Hide();
    }
}

void DungeonManager::OpenCharacterViewer(Ref<BattleCharacter> character, Callback onClosed) {
    UIPopupCharacterViewer::Popup()->Open(character, std::move(onClosed));
}

void DungeonManager::OnInventoryClick(bool isOpen) {
    cardHand->SetActive(!isOpen);
}

bool DungeonManager::UseItem(Ref<UIInventoryItem> /*item*/) const {
    // Answers whether an item may be used now: a turn must be running with at least 1 AP. Nothing
    // is spent here.
    return turnCharacter && turnCharacter->APCount() >= 1;
}

}  // namespace game
