#include "engine/camera/target_group.h"
#include "engine/tween/tween.h"
#include "game/app/ui_popup_input_nickname.h"
#include "game/app/ui_popup_pause.h"
#include "game/battle/actions/card_fsm.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_item.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_character_info_frame.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/character/character_render_textures.h"
#include "game/screens/store/ui_popup_store.h"
#include "game/server/ad_manager.h"
#include "game/server/auth_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr float kFadeInDelay = 0.5f;
constexpr float kDailyLoginDelay = 0.5f;
constexpr float kSameRoomPause = 1;

/// Every start before the first battle is won makes the tutorial's run anew. One that an earlier start left on the disk
/// is that same run begun again, and does not count as another.
void EnterTutorialRun() {
    UserDataManager& user = UserDataManager::Instance();
    const bool isBegunAgain = user.Player->isEnteredDungeon;
    user.EnterDungeon();
    if (isBegunAgain) --user.Player->gameSystem.totalDungeonEnteredCount;
}

std::shared_ptr<UserDataBattleSpot> TitleRoomSpot() {
    return std::make_shared<UserDataBattleSpot>(
        UserDataBattleSpot{.method = EnumDataBattleSpotMethod::Start, .dungeonId = 1, .roomId = 1});
}

}  // namespace

Routine DungeonManager::EnterTitleRoutine(bool fromDungeon) {
    SetState(State::Init);
    worldHold_ = UserDataManager::Instance().HoldRun();
    SetCameraBrain(false);
    Weather().SyncSky();
    Weather().SettingTitleMode();
    panelBattle->GetObject()->SetActive(false);
    panelPlayer->GetObject()->SetActive(true);
    panelPlayer->Init();
    const bool isTitleMusicPlaying = !isLoaded && !isReload;

    co_await GetRoomRoutine(EnumDataDungeonKind::Forest, TitleRoomSpot());
    GatherAtRoomStart([this] { panelPlayer->ShowTitle(); });
    if (!isTitleMusicPlaying) Music().SetMusic("title");
    // The walk in sets the first state of the title room's own.
    worldHold_.Release();
    co_await MoveToBattleSpotRoutine(nowBattleSpot->linkedBattleSpots.at(0), {}, /*isFirstDungeon=*/false);

    SetState(State::Title);
    panelPlayer->ShowMainMenu();
    co_await AskNicknameRoutine();
    co_await DailyLoginRewardRoutine(kDailyLoginDelay);
    if (!fromDungeon) StartRoutine(ReviewRoutine());
}

void DungeonManager::GatherAtRoomStart(Callback onShown) {
    nowBattleSpot->Init({});
    SetCameraPriority(CMCameraKind::Move, kPhaseCameraPriority);
    for (const Ref<BattleCharacter> hero : characters) {
        hero->SettingComplete();
        hero->Display->SetActive(false);
    }
    nowBattleSpot->RegisterCharacters(characters);
    targetGroup->GetTransform()->SetRotation(characters.front()->GetTransform()->Rotation());
    SetCameraBrain(true);

    tween::After(this, kFadeInDelay, [this] { HideFadeImage(kFadeTime); });
    if (onShown) tween::After(this, kFadeInDelay + kFadeTime, std::move(onShown));
}

Routine DungeonManager::AskNicknameRoutine() {
    UserDataManager& user = UserDataManager::Instance();
    if (!RestAPI::Instance().IsConnected || !user.Player->nickname.empty()) co_return;

    const Completion named;
    UIPopupInputNickname::Popup()->Open(named.Callback());
    co_await named;
    user.Save(/*showNoticePopup=*/false, /*forceToServer=*/true);
    panelPlayer->NicknameReflash();
    // The day's reward is not offered over a popup, even one that is on its way out.
    co_await WaitWhile([this] { return state() == State::Popup; });
}

Routine DungeonManager::FirstDungeonRoutine() {
    SetState(State::Init);
    worldHold_ = UserDataManager::Instance().HoldRun();
    SetCameraBrain(false);
    HoldUntilTheFirstWin();
    EnterTutorialRun();
    Weather().Init();
    panelPlayer->GetObject()->SetActive(true);
    panelPlayer->FirstMode();
    panelBattle->GetObject()->SetActive(true);
    panelBattle->FirstMode();

    co_await SettingRoomRoutine();
    GatherAtRoomStart({});
    co_await MoveToBattleSpotRoutine(nowBattleSpot->linkedBattleSpots.at(0), {}, /*isFirstDungeon=*/true);

    CharacterRenderTextures::Instance().ThumbnailGenerator();
    worldHold_.Release();
    SetState(State::Title);
    panelPlayer->ShowTitle();
}

// Nothing of the player's that the battle changes is kept before it is won; what the run found is kept as it was.
void DungeonManager::HoldUntilTheFirstWin() {
    if (!Tutorials().Check(TutorialCode::CheckFirstBattle))
        firstBattleHold_ = UserDataManager::Instance().HoldRunFromNow();
}

void DungeonManager::FirstDungeonStart() {
    if (state() != State::Title) return;
    SetState(State::MoveEnding);
    EnlistParty();
    for (const Ref<BattleCharacter> hero : characters) {
        hero->infoFrame = panelBattle->CreateCharacterInfoFrame(hero->characterUserData);
    }
    for (const Ref<BattleCharacter> character : nowBattleSpot->characters) character->Display->SetActive(true);
    Music().ChangeMusic(nowBattleSpot->GetBGMBattle(), kMusicCrossTime);
    panelPlayer->BattleMode();
    panelBattle->BattleMode();
    StartBattle(/*isBattleReady=*/true, /*useMaxAP=*/false);
}

void DungeonManager::EnterDungeon() {
    if (state() != State::Title) return;
    panelPlayer->HideTitle();
    StartRoutine(StartDungeonRoutine(/*isRetry=*/false));
}

Routine DungeonManager::StartDungeonRoutine(bool isRetry) {
    // Nothing of the title room stays open over the run.
    CloseRoomPopups();
    SetState(State::EnteredDungen);
    worldHold_.Release();
    HoldUntilTheFirstWin();
    UserDataManager::Instance().EnterDungeon();
    // Now that there is a run, the system buttons of the title room wait for it to stand at a menu or in a turn.
    StateUpdate();
    ADManager::Instance().RequestRewardAD();
    EnlistParty();
    Weather().Init();
    CharacterRenderTextures::Instance().ThumbnailGenerator();
    co_await UseBoughtChestBoxesRoutine();

    if (!isRetry) {
        nowRoomContainer->door->Open(/*enableTouchCollider=*/false, /*playSound=*/true);
        co_await WaitSeconds(kDoorOpeningTime);
        MoveToBattleSpot(nowBattleSpot->linkedBattleSpots.at(0), [this] { ShowBattleHud(); });
        co_return;
    }

    const RoomData* lastRoom = nowRoomData;
    co_await SettingRoomRoutine();
    nowBattleSpot->Init({});
    nowBattleSpot->RegisterCharacters(characters);
    if (nowRoomData == lastRoom) co_await WaitSeconds(kSameRoomPause);
    ShowBattleHud();
    SetCameraBrain(true);
    MoveToBattleSpot(nowBattleSpot->linkedBattleSpots.at(0));
    HideFadeImage(kFadeTime);
}

void DungeonManager::EnlistParty() {
    MakeMyItems();
    for (const Ref<BattleCharacter> hero : characters) {
        CurrentRun().characters.push_back(hero->characterUserData);
        hero->characterUserData->SettingBaseEquipItem();
        hero->StatUpdate();
    }
}

void DungeonManager::ShowBattleHud() {
    panelPlayer->GetObject()->SetActive(true);
    panelPlayer->SystemButtonActiveUpdate(/*isBattleState=*/true);
    panelBattle->GetObject()->SetActive(true);
    panelBattle->Init(panelPlayer->GetNicknameWidth());
    for (const Ref<BattleCharacter> hero : characters) {
        hero->infoFrame = panelBattle->CreateCharacterInfoFrame(hero->characterUserData);
    }
}

void DungeonManager::EndDungeon(bool isSave, Callback onEnd) {
    if (CheckState(State::Ending)) return;
    StopAllRoutines();
    tween::Kill(this);
    // The pause menu's own sets the time going again.
    CloseRoomPopups();
    Time::SetScale(1);

    // Cards that are still running would otherwise go on to set states of their own.
    for (const Ref<CardFSM> card : std::exchange(runningCards_, {})) Recycle(card);
    PushState(State::Ending);
    worldHold_ = UserDataManager::Instance().HoldRun();
    Music().Stop();
    ShowFadeImage(true, [this, isSave, onEnd = std::move(onEnd)] {
        const bool wasFirstDungeonDone = !IsFirstRun();
        ResetWorld();
        if (!isSave) return onEnd();
        // Only together with the run's record: a pause during the fade keeps both, and the run is not over yet.
        Tutorials().SetCode(TutorialCode::CheckFirstDungeon);
        UserDataManager::Instance().ExitDungeon(/*isSetStartAD=*/wasFirstDungeonDone);
        UserDataManager::Instance().Save(/*showNoticePopup=*/false, /*forceToServer=*/true, onEnd, onEnd);
    });
}

void DungeonManager::CloseRoomPopups() {
    ++roomsLeft_;
    CloseEveryPopup();
}

bool DungeonManager::IsFirstRun() const {
    return isFirstRunLost_ || !Tutorials().Check(TutorialCode::CheckFirstDungeon);
}

void DungeonManager::ResetWorld() {
    rewardsHold_.Release();
    firstBattleHold_.Release();
    isFirstRunLost_ = false;
    turnCharacter = nullptr;
    isCounterAttackState = false;
    isBattleDecided_ = false;
    ClearMyItems();
    UIPopupStore::Popup()->Reset();
    UIPopupStageClear::Popup()->ClearItems();
    Tutorials().ClearAlramInBattle();
    DialogManager::Instance().Abandon();
    cinematicDialogFrame->SetActive(false);
    subDungeonPortal->Hide();
    inventoryModel->SetActive(false);
    panelBattle->MissionHide();
    panelBattle->panelNaviMenu->GetObject()->SetActive(false);
    HideTurnMarkers();
    CharacterRenderTextures::Instance().ThumbnailGeneratorStop();
    SetCameraBrain(false);
    Music().SetVolume(1, 0);

    if (nowBattleSpot) {
        for (const Ref<BattleCharacter> enemy : GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam)) {
            for (const Ref<BattleItem> item : std::exchange(enemy->dropItems, {})) Recycle(item);
        }
        nowBattleSpot->End();
    }
    cardHand->ClearAndRemoveAll();

    for (const Ref<BattleCharacter> hero : characters) {
        Recycle(std::exchange(hero->infoFrame, nullptr));
        hero->characterUserData = std::make_shared<UserDataCharacter>(hero->ID(), BattleTeam::My);
        hero->SettingBase();
        hero->SettingWeapon();
        hero->ResetBattleEffectsAndAttr(/*withProvoke=*/true, /*isStatUpdate=*/true);
        hero->SettingComplete();
    }
}

bool DungeonManager::SaveBeforeLeaving() {
    UserDataManager& user = UserDataManager::Instance();
    if (user.SaveLocalData()) return true;
    user.TellOfRefusedSave();
    return false;
}

void DungeonManager::GoTitle() {
    EndDungeon(/*isSave=*/true, Owned(this, [this] { StartRoutine(EnterTitleRoutine(/*fromDungeon=*/true)); }));
}

void DungeonManager::Retry() {
    EndDungeon(/*isSave=*/true, Owned(this, [this] { StartRoutine(StartDungeonRoutine(/*isRetry=*/true)); }));
}

Routine DungeonManager::ReloadRoutine(RTUserKind socialKind, std::string signedInUserId) {
    const Completion ended;
    EndDungeon(/*isSave=*/false, ended.Callback());
    co_await ended;

    // Until the next entry has set the world up, a pause must not write the half-dismantled run.
    SetState(State::Init);
    UserDataManager& user = UserDataManager::Instance();
    const auto leftPlayer = user.Player;
    co_await user.LoadServerDataToLocalDataRoutine();
    if (user.Player == leftPlayer && RestAPI::Instance().ServerUserData->savedTicks > 0) {
        // To play on would upload the player who was left over the save that could not be fetched.
        user.LoadDataPlayer();
        co_await RestAPI::Instance().CheckTokenErrorRoutine(RTErrorCode::ServerError);
    } else if (user.Player == leftPlayer) {
        // An account with no save yet takes this player on, with its own wallet and name: only now, so that no pause
        // in the wait writes this sign-in's player with them.
        user.ApplyServerData();
    }
    if (const LoadResult texts = co_await GameDataManager::Instance().LanguageDataRoutine(); !texts)
        LogError(texts.error);
    // The next start would sign in as the player who was left, and this one's play would be uploaded to the other.
    if (!AuthManager::Instance().Save(socialKind, signedInUserId))
        co_return NotifyAndQuit(UserDataManager::RefusedSaveText());
    Tutorials().Init();
    SystemManager::Instance().Init();
    user.ReflashTextLocalize();
    StartRoutine(StartSwitchRoutine());
}

void DungeonManager::CBButtonSaveAndQuit() {
    AskYesNo(TextHelper::Get("안전하게종료확인"), "종료", "아니오", [] { SaveAndQuit(); });
}

}  // namespace game
