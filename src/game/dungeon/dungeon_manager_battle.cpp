/*
 * Runs a battle from its opening story to free play and hands the turn from one character to the
 * next. StartBattleRoutine enters the panel, lets heroes take their first-attack turns one after
 * another, then starts a delayed save. CharacterTurnRoutine does a hand-over: it lowers the old
 * hero, has BeginTurn set up the new one, and settles the state after a pause. SelectedCharacter
 * asks for a hand-over, and null ends the turn. These steps share turnCharacter, the state and
 * isBattleDecided_, which the turn routines look at again after waiting.
 */
#include "engine/animation/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/particles/particle_system.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/shorthands.h"

namespace game {
namespace {

constexpr int kAmbushBonusAP = 10;
// Above the 0 or 1 a hero camera gets in CreateCharacter and below the action camera's 3, so an
// action shot can still cover a turn.
constexpr int kTurnCameraPriority = 2;
constexpr float kHandOverTime = 0.5f;
constexpr float kEarliestRandomSave = 10;
constexpr float kLatestRandomSave = 180;
constexpr Vec3 kMarkPosition{0, 0.03f, 0};
constexpr float kMarkScale = 0.3f;

// Asks for a card cardHandMax times and skips each empty answer, so the hand can come out shorter
// than the maximum, or empty.
std::vector<Ref<Card>> DrawHand(BattleCharacter& hero) {
    std::vector<Ref<Card>> drawn;
    for (int i = 0; i < hero.characterUserData->cardHandMax; ++i) {
        if (const Ref<Card> card = hero.GetCard(/*isShowDisplay=*/false, /*isAutoHide=*/true)) drawn.push_back(card);
    }
    return drawn;
}

}  // namespace

bool DungeonManager::HasFullGauge(Ref<BattleCharacter> character) {
    const UserDataCharacter& record = *character->characterUserData;
    return character->IsAlive() && record.cooltime >= record.cooltimeMax;
}

void DungeonManager::StartBattle(bool isBattleReady, bool useMaxAP) {
    StartRoutine(StartBattleRoutine(isBattleReady, useMaxAP));
}

Routine DungeonManager::StartBattleRoutine(bool isBattleReady, bool useMaxAP) {
    CurrentRun().isFirstAttackTime = true;
    co_await PlayStoryRoutine(nowBattleSpot->GetStoryId(EnumDataStoryTimming::BattleBefore), /*isPushState=*/true);
    panelBattle->ShowGoodsFrame(false);
    co_await panelBattle->EnterRoutine();

    ApplySpotCameraOffset();
    if (useMaxAP) {
        for (const Ref<BattleCharacter> hero : characters) hero->AddAPCount(kAmbushBonusAP, /*withCooltimeFull=*/false);
    }
    if (isBattleReady) nowBattleSpot->Ready();
    if (!useMaxAP && !nowBattleSpot->IsBossBattle()) panelBattle->MissionOpen();

    co_await FirstAttackTurnsRoutine(/*isRestored=*/false);
    // Started under a key so that BattleSpotClearRoutine can stop it: a save must not fall into
    // the middle of a clear.
    if (!isBattleDecided_) StartRoutine(RandomSaveRoutine(), kRandomSaveRoutine);
}

// Only heroes take these turns: a monster's would wait for the player to play its hand.
Routine DungeonManager::FirstAttackTurnsRoutine(bool isRestored) {
    // A copy, because the loop suspends for whole turns and the spot's own list may change
    // meanwhile.
    const Characters bySpeed = nowBattleSpot->characters;
    for (const Ref<BattleCharacter> character : bySpeed) {
        // Read before the turn can spend any AP. In a restored battle a hero with a full gauge but
        // 0 AP still gets its turn, without drawing new cards.
        const bool hasAP = character->APCount() > 0;
        if (!character->IsPlayer() || !character->IsAlive() || !(isRestored ? HasFullGauge(character) : hasAP))
            continue;

        co_await CharacterTurnRoutine(character, /*isAddCard=*/hasAP);
        co_await WaitUntil([this] { return state() == State::FirstAttackTurn || isBattleDecided_; });
        if (isBattleDecided_) break;
        // PutHandAway resets whoever held the turn last, which is another hero if the player
        // switched; this resets the one the loop gave the turn to.
        character->ResetCooltime(/*withAP=*/false);
    }
    CurrentRun().isFirstAttackTime = false;
    if (!isBattleDecided_) SetState(State::Battle);
}

Routine DungeonManager::RandomSaveRoutine() {
    co_await WaitSeconds(App().GetRandom().Range(kEarliestRandomSave, kLatestRandomSave));
    SaveLocally();
}

void DungeonManager::SelectedCharacter(Ref<BattleCharacter> character) {
    // Null passes this test on purpose, since it means that the turn ends with no successor.
    if (character && (character == turnCharacter || character->IsDead() || character->animator->speed == 0)) return;
    if (state() == State::Battle || state() == State::Turn)
        StartRoutine(CharacterTurnRoutine(character, /*isAddCard=*/true));
}

Routine DungeonManager::CharacterTurnRoutine(Ref<BattleCharacter> character, bool isAddCard) {
    SetState(State::TurnChanging);
    // With a successor the hand stays up here, and BeginTurn swaps it in one go.
    if (turnCharacter && !character) PutHandAway();
    if (turnCharacter) {
        turnCharacter->Turn(false);
        characterCameras.at(turnCharacter)->priority = 0;
    }
    if (character) BeginTurn(character, isAddCard);
    turnCharacter = character;

    co_await WaitSeconds(kHandOverTime);
    // A burn, or a draw from an empty deck, can end the battle during the hand-over.
    co_await WaitWhile([this] { return state() == State::Popup; });
    if (isBattleDecided_) co_return;

    if (character) {
        SetState(State::Turn);
        // The state must be Turn by now, because SelectedCharacter ignores calls outside Battle
        // and Turn.
        if (character->IsDead()) SelectedCharacter(nullptr);
    } else {
        SetState(CurrentRun().isFirstAttackTime ? State::FirstAttackTurn : State::Battle);
    }
}

void DungeonManager::PutHandAway() {
    HideTurnMarkers();
    panelBattle->Ready();
    cardHand->Unload();
    GetCMCamera(CMCameraKind::Battle)->priority = kPhaseCameraPriority;
    turnCharacter->ResetCooltime(/*withAP=*/false);
}

void DungeonManager::BeginTurn(Ref<BattleCharacter> character, bool isAddCard) {
    character->Turn(true);
    panelBattle->MissionTurn();
    const bool isGuided = !Tutorials().CheckControlGuide(ControlGuideKind::FirstTurn);
    if (!isGuided) {
        // turnCharacter still names the previous hero here, so it tells whether a hand has to be
        // unloaded first. It must not be reassigned before this.
        cardHand->Load(character, /*isUnloadAndLoad=*/static_cast<bool>(turnCharacter));
        if (isAddCard) cardHand->AddCards(DrawHand(*character));
    }

    characterCameras.at(character)->priority = kTurnCameraPriority;
    // Spares the hero cameras, so the priority just raised survives.
    SetAllCameraPriorityZero();
    const Ref<Transform> mark = selectedCharacterMark->GetTransform();
    mark->SetParent(character->GetTransform(), /*keepWorldPose=*/false);
    mark->SetLocalPosition(kMarkPosition);
    mark->SetLocalScale(kMarkScale);
    mark->GetObject()->SetActive(true);
    panelBattle->Turn(character);

    turnCharacter = character;
    if (isGuided) Tutorials().PlayControlGuide(ControlGuideKind::FirstTurn, {});
}

}  // namespace game
