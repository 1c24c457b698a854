/*
 * Rebuilds a saved run behind the black screen and lets play go on from where it stood, or gives
 * the run up and goes to the title. LoadDungeonRoutine drives both halves: the room is built
 * first, then RebuildRun restores the party and its spot, and the Resume value it returns picks
 * the way back into play. The halves share CurrentRun() and nowBattleSpot, so the spot that the
 * rebuild moves to is the one play resumes from. worldHold_ is kept from the start of the load
 * until just before play goes on.
 */
#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/character/character_render_textures.h"
#include "game/server/ad_manager.h"

namespace game {
namespace {

using State = DungeonManager::State;
using Method = EnumDataBattleSpotMethod;

/// The world settles behind the black screen, sped up and silent.
constexpr float kSettleTimeScale = 5;
constexpr float kSettleTime = 5;
constexpr float kDailyLoginDelay = 1;

void SetHurried(bool hurried) {
    Time::SetScale(hurried ? kSettleTimeScale : 1);
    // The player's own sound setting still counts once time is back to normal: with sound off,
    // SetHurried(false) leaves the volume at 0.
    AudioListener::SetVolume(!hurried && UserDataManager::Instance().Device->sound ? 1 : 0);
}

bool IsEnemy(const std::shared_ptr<UserDataCharacter>& record) {
    return record->team == BattleTeam::Enemy;
}

bool HasSavedEnemies() {
    return std::ranges::any_of(CurrentRun().characters, IsEnemy);
}

/// For a spot that will be built afresh, or is over.
void ForgetSavedEnemies() {
    std::erase_if(CurrentRun().characters, IsEnemy);
    // ResumeBattleRoutine chooses the opening turns by this flag, so it must go together with the
    // battle it was saved for.
    CurrentRun().isFirstAttackTime = false;
}

// Leans on the order of the State enum: everything up to MoveEnding counts as walking in. Clear
// counts too, but only once the battle is marked as won; a save at Clear without that mark falls
// through to WasFighting.
bool WasOnTheWay(const UserDataDungeon& run) {
    return run.dungeonState <= State::MoveEnding || (run.dungeonState == State::Clear && run.dungeonClearedBattle);
}

// Needs saved enemies and a battle not yet won. At a Battle spot that is enough; at a spot of
// another kind the state must also lie from FirstAttackTurn to Clear, which again depends on the
// enum's order.
bool WasFighting(const UserDataDungeon& run, Method method) {
    if (run.dungeonClearedBattle || !HasSavedEnemies()) return false;
    return method == Method::Battle || (run.dungeonState >= State::FirstAttackTurn && run.dungeonState <= State::Clear);
}

}  // namespace

Routine DungeonManager::LoadDungeonRoutine() {
    Resume resume{};
    // Covers both the room and the rebuild, so a throw from either, such as RestoreParty's for a
    // missing hero, ends at the title. C++ allows no co_await inside a handler, which is why
    // LoadErrorToTitle is a plain call that starts its own routine.
    try {
        SetState(State::Init);
        worldHold_ = UserDataManager::Instance().HoldRun();
        SetHurried(true);
        co_await LoadSavedRoomRoutine();
        resume = RebuildRun();
    } catch (const std::exception& error) {
        LogError(std::string("the saved run can't be restored: ") + error.what());
        LoadErrorToTitle();
        co_return;
    }
    co_await WaitSeconds(kSettleTime);

    SetHurried(false);
    HideFadeImage(kFadeTime);
    UserDataManager::Instance().isPauseAndSave = true;
    co_await DailyLoginRewardRoutine(kDailyLoginDelay);
    // The ways on below set states of their own, so they wait until no popup holds the state.
    co_await WaitWhile([this] { return state() == State::Popup; });

    // Each way on sets the run's first state at once, but a battle's, which plays its story first.
    if (resume != Resume::Battle) worldHold_.Release();
    switch (resume) {
        case Resume::Menu: ResumeMenu(); break;
        case Resume::Walk: MoveToBattleSpot(nowBattleSpot->linkedBattleSpots.at(0)); break;
        case Resume::Battle: co_await ResumeBattleRoutine(); break;
        case Resume::Clear:
            SetState(State::Clear);
            co_await BattleSpotClearRoutine(/*withCinematicSlow=*/false, /*withClearMark=*/true);
            break;
    }
}

Routine DungeonManager::LoadSavedRoomRoutine() {
    Weather().Init();
    panelPlayer->GetObject()->SetActive(true);
    panelPlayer->LoadMode();
    panelBattle->GetObject()->SetActive(true);
    panelBattle->Init(panelPlayer->GetNicknameWidth());
    if (!CurrentRun().shownRewardAD) ADManager::Instance().RequestRewardAD();

    // The copied pointer keeps the spot alive while the routine is suspended in GetRoomRoutine.
    const std::shared_ptr<UserDataBattleSpot> subDungeonSpot = CurrentRun().playingSubDungeonSpot;
    if (!subDungeonSpot) co_return co_await SettingRoomRoutine();
    const auto kind = static_cast<EnumDataDungeonKind>(subDungeonSpot->dungeonId);
    if (kind == EnumDataDungeonKind::Snow) Weather().ChangeRainToSnow();
    co_await GetRoomRoutine(kind, subDungeonSpot);
}

// The saved state alone does not tell where the party was, because a popup, a rest or a talk can lie on top of any of
// them. What the run holds decides.
DungeonManager::Resume DungeonManager::RebuildRun() {
    CharacterRenderTextures::Instance().ThumbnailGenerator();
    RestoreParty();
    MakeMyItems();
    SetCameraBrain(true);

    const UserDataDungeon& run = CurrentRun();
    // The party's spot is still the room's first one here, so the kind of place is asked of the
    // spot linked to it. Each Rebuild method moves nowBattleSpot itself where it needs to.
    const Method method = nowBattleSpot->linkedBattleSpots.at(0)->spotUserData->method;
    if (WasOnTheWay(run)) return RebuildWalk();
    if (WasFighting(run, method)) return RebuildBattle();
    // An unwon Battle spot gets this far only when no enemies were saved, so there is nothing to
    // load and the party walks in again.
    return method == Method::Battle && !run.dungeonClearedBattle ? RebuildWalk() : RebuildMenuSpot();
}

void DungeonManager::RestoreParty() {
    const auto& records = CurrentRun().characters;
    for (const Ref<BattleCharacter> hero : characters) {
        // Enemies and heroes share one list, so the team is checked as well as the id.
        const auto saved =
            std::ranges::find_if(records, [&](const auto& r) { return !IsEnemy(r) && r->id == hero->ID(); });
        if (saved == records.end()) throw Error("it has no record of hero " + std::to_string(hero->ID()));
        // The hero takes the run's own record, not a copy, so later changes to the hero land in
        // what the run saves. It has to be in place before the base, weapon and stat calls that
        // follow.
        hero->characterUserData = *saved;
        hero->SettingBase();
        hero->SettingWeapon();
        hero->StatUpdate();
        hero->infoFrame = panelBattle->CreateCharacterInfoFrame(*saved);
    }
}

void DungeonManager::PlaceRestoredParty() {
    nowBattleSpot->RegisterCharacters(characters);
    for (const Ref<BattleCharacter> hero : characters) hero->SettingComplete();
    TurnCamerasToSpot();
}

// Leaves the party at the spot it sets out from, since the Walk case moves it to that spot's first
// link. With spots linked A, B, C, an unwon run walks from A to B and a won one from B to C.
DungeonManager::Resume DungeonManager::RebuildWalk() {
    ForgetSavedEnemies();
    if (CurrentRun().dungeonClearedBattle) {
        nowRoomContainer->door->Open(/*enableTouchCollider=*/false, /*playSound=*/false);
        nowBattleSpot = nowBattleSpot->linkedBattleSpots.at(0);
        nowBattleSpot->HideStoreObject();
    }
    nowBattleSpot->BaseSetting({});
    PlaceRestoredParty();
    SetCameraPriority(CMCameraKind::Move, kPhaseCameraPriority);
    return Resume::Walk;
}

// Fills the spot in one of three ways: one that is over gets only its base setting, one with saved
// enemies is loaded, and one without them is set up anew. Loading keeps the saved enemies instead
// of making others.
DungeonManager::Resume DungeonManager::RebuildMenuSpot() {
    nowBattleSpot = nowBattleSpot->linkedBattleSpots.at(0);
    const bool isOver = CurrentRun().dungeonClearedBattle;
    if (isOver) {
        ForgetSavedEnemies();
        nowBattleSpot->BaseSetting({});
    } else if (HasSavedEnemies()) {
        nowBattleSpot->Load(ClearCallback());
    } else {
        nowBattleSpot->Init(ClearCallback());
    }
    PlaceRestoredParty();

    // True only for a spot that is over, because RebuildRun sends an unwon Battle spot to another
    // method.
    const bool wasBattle = nowBattleSpot->spotUserData->method == Method::Battle;
    Music().ChangeMusic(wasBattle ? nowBattleSpot->GetBGMBattle() : nowBattleSpot->GetBGMPlace(), 0);
    if (isOver) Music().SetVolume(kQuietMusicVolume, 0);
    SetCameraPriority(isOver ? CMCameraKind::SelectDungeon : CMCameraKind::Battle, kPhaseCameraPriority);
    return Resume::Menu;
}

DungeonManager::Resume DungeonManager::RebuildBattle() {
    nowBattleSpot = nowBattleSpot->linkedBattleSpots.at(0);
    nowBattleSpot->Load(ClearCallback());
    PlaceRestoredParty();
    SetCameraPriority(CMCameraKind::Battle, kPhaseCameraPriority);
    ApplySpotCameraOffset();
    panelBattle->ShowGoodsFrame(true);
    Music().ChangeMusic(nowBattleSpot->GetBGMBattle(), kMusicCrossTime);

    // A save can fall between the last enemy's death and the clear. With 0 enemies alive the spot
    // is not readied for battle, and the Clear case goes straight to the clearing.
    const bool isWon = nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy) == 0;
    const bool mayHaveMission = nowBattleSpot->spotUserData->method == Method::Battle && !nowBattleSpot->IsBossBattle();
    if (!isWon) nowBattleSpot->Ready();
    // A mission that was fulfilled before the save still pays in the clear.
    if (mayHaveMission && (!isWon || CurrentRun().dungeonMission)) panelBattle->MissionOpen();
    return isWon ? Resume::Clear : Resume::Battle;
}

void DungeonManager::ResumeMenu() {
    const UserDataDungeon& run = CurrentRun();
    if (!run.dungeonClearedBattle) return OpenSpotMenu();

    for (const Ref<BattleCharacter> hero : characters) hero->Display->ClearMode();
    SetState(State::MenuSelect);
    nowRoomContainer->door->Open(/*enableTouchCollider=*/true, /*playSound=*/true);
    panelBattle->panelNaviMenu->OpenMessage();
    // A portal that the party has already been through is not offered a second time.
    if (run.dungeonSubPortalIndex != SubDungeonPortal::kNone && !run.dungeonClearedSubPortal) {
        ShowPortal(run.dungeonSubPortalIndex);
    }
}

// Picks up the battle at one of three points: a hero's turn that was due, the first attack turns,
// or the plain battle state. Each path lets go of worldHold_ only right before it goes on, so the
// hold lasts through the story and the panel's entrance.
Routine DungeonManager::ResumeBattleRoutine() {
    const bool isFirstAttackTime = CurrentRun().isFirstAttackTime;
    const auto due = std::ranges::find_if(characters, HasFullGauge);
    // A full gauge means the battle was already under way, so neither the story nor the panel's
    // entrance is played. The first attack turns take precedence over it.
    if (!isFirstAttackTime && due != characters.end()) {
        worldHold_.Release();
        co_return co_await CharacterTurnRoutine(*due, /*isAddCard=*/false);
    }

    co_await PlayStoryRoutine(nowBattleSpot->GetStoryId(EnumDataStoryTimming::BattleBefore), /*isPushState=*/true);
    if (isFirstAttackTime) {
        worldHold_.Release();
        co_return co_await FirstAttackTurnsRoutine(/*isRestored=*/true);
    }
    co_await panelBattle->EnterRoutine();
    worldHold_.Release();
    SetState(State::Battle);
}

void DungeonManager::LoadErrorToTitle() {
    CloseRoomPopups();
    SetHurried(false);
    // Can run however far the load got: ResetWorld skips the spot when there is none, and gives
    // every hero a fresh record in place of the run's. It comes before ExitDungeon, in the same
    // order as in EndDungeon.
    ResetWorld();
    UserDataManager& user = UserDataManager::Instance();
    user.isPauseAndSave = true;
    user.ExitDungeon(/*isSetStartAD=*/true);
    SaveLocally();
    StartRoutine(EnterTitleRoutine(/*fromDungeon=*/false));
}

}  // namespace game
