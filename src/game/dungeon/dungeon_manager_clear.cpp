#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/fx_helper.h"
#include "game/core/shuffe_utility.h"
#include "game/core/time_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/popups/ui_popup_complete_dungeon.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/missions/ui_popup_confirm_mission_reward.h"

namespace game {
namespace {

constexpr float kSlowMotionScale = 0.05f;
constexpr float kSlowMotionRealTime = 2;
constexpr float kSpeedUpTime = 0.2f;
constexpr float kVictoryPause = 1.5f;
/// Between the steps of a clear.
constexpr float kBeat = 0.5f;
constexpr float kMusicSettleTime = 1;
constexpr float kClearMarkGrowTime = 1;
constexpr float kClearMarkFadeTime = 0.5f;
constexpr float kRevivedShareOfHP = 0.1f;
constexpr int kFirstBattleSpotId = 1;
constexpr float kBagSideOffset = -1.2f;
constexpr float kBagDropHeight = 2;
constexpr float kBagDropTime = 1;
constexpr float kDefeatPause = 2;
constexpr float kRevivalTime = 1;

bool RunHolds(bool (*isWantedId)(int)) {
    return std::ranges::any_of(CurrentRun().equipItems, [&](const auto& item) { return isWantedId(item->id); });
}

Routine DropBagRoutine(Ref<Object> bag, Ref<Transform> beside) {
    bag->SetActive(true);
    bag->GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
    bag->GetTransform()->SetPosition(beside->Position() + beside->Right() * kBagSideOffset +
                                     Vec3::Up() * kBagDropHeight);
    co_await WaitSeconds(kBagDropTime);
}

Routine ShowClearMarkRoutine(Ref<Image> mark) {
    mark->GetObject()->SetActive(true);
    mark->color = Color::White();
    mark->GetTransform()->SetLocalScale(0);
    tween::Scale(mark->GetTransform(), 1, kClearMarkGrowTime).SetEase(Ease::OutBack);
    FXHelper::PlaySound(mark->GetComponent<AudioSource>());
    co_await WaitSeconds(kClearMarkGrowTime);
}

Routine HideClearMarkRoutine(Ref<Image> mark) {
    co_await tween::Fade(mark, 0, kClearMarkFadeTime);
    mark->GetObject()->SetActive(false);
}

}  // namespace

std::function<void(bool, bool)> DungeonManager::ClearCallback() {
    return Owned(this, &DungeonManager::OnCleardBattleSpot);
}

void DungeonManager::OnCleardBattleSpot(bool isSuccess, bool withCinematicSlow) {
    // Chests that are left closed die during the reward phase, whose own flow runs the clear.
    if (IsStateInit() || isBattleDecided_ || CheckState(State::FarmingItem) || CheckState(State::Ending)) return;
    isBattleDecided_ = true;
    // Won, the first battle is kept from this blow on, as any battle is.
    if (isSuccess) firstBattleHold_.Release();
    PushState(State::Clearing);
    StartRoutine(isSuccess ? BattleSpotClearRoutine(withCinematicSlow, withCinematicSlow) : BattleSpotFailureRoutine());
}

Routine DungeonManager::BattleSpotClearRoutine(bool withCinematicSlow, bool withClearMark) {
    StopRoutine(kRandomSaveRoutine);
    panelBattle->Hide();
    if (withCinematicSlow) co_await SlowMotionRoutine();
    co_await LastCardRoutine();
    if (withCinematicSlow) co_await WaitSeconds(kVictoryPause);

    WindDownBattle();
    BeginSeededRewards();
    co_await PlayStoryRoutine(nowBattleSpot->GetStoryId(EnumDataStoryTimming::BattleAfter), /*isPushState=*/true);
    co_await WaitSeconds(kBeat);
    if (nowBattleSpot->IsBossBattle()) {
        UIPopupCompleteDungeon::Popup()->Open();
        co_return;
    }

    co_await CollectRewardsRoutine(withClearMark);
    const bool wasOnMainRoad = !CurrentRun().playingSubDungeonSpot;
    const bool wasBattle = nowBattleSpot->spotUserData->method == EnumDataBattleSpotMethod::Battle;
    if (wasOnMainRoad) {
        co_await OpenWayOnRoutine();
    } else {
        co_await ReturnFromSubDungeonRoutine();
    }
    FinishClear();
    // After the clear has been saved, because a restart could not replay an advertisement: the gift saves itself.
    if (wasOnMainRoad && wasBattle && !Tutorials().RunningGuide()) co_await ShowGoddessGiftRoutine();
}

Routine DungeonManager::SlowMotionRoutine() {
    Time::SetScale(kSlowMotionScale);
    co_await WaitRealSeconds(kSlowMotionRealTime);
    // A help page may have stopped time meanwhile, and a tween from a standstill would hold it there for ever.
    co_await WaitWhile([] { return Time::Scale() == 0; });
    tween::Number(this, Time::Scale(), 1, kSpeedUpTime, Time::SetScale);
}

// A battle can also end with no card running, as when the last enemy burns to death.
Routine DungeonManager::LastCardRoutine() {
    co_await NextFrame();
    co_await WaitUntil([this] { return runningCards_.empty() && state() != State::Popup; });
    if (CheckState(State::Clearing)) SetState(State::Clear);
    isCounterAttackState = false;
    if (const Ref<BattleCharacter> hero = std::exchange(turnCharacter, nullptr)) {
        hero->Turn(false);
        cardHand->Unload();
        HideTurnMarkers();
    }
}

void DungeonManager::WindDownBattle() {
    for (const Ref<BattleCharacter> hero : characters) {
        if (hero->IsDead())
            hero->Restore(std::max(1, RoundToInt(static_cast<float>(hero->MaxHP()) * kRevivedShareOfHP)));
    }
    panelBattle->MissionEndingProcess();
    Music().SetVolume(kQuietMusicVolume, kMusicSettleTime);
    SetCameraPriority(CMCameraKind::Battle, kPhaseCameraPriority);
}

// The run is not saved again until the rewards are all collected, so a restart rolls the same ones from this seed.
void DungeonManager::BeginSeededRewards() {
    int& seed = CurrentRun().dungeonClearSeed;
    if (seed == 0) seed = static_cast<int>(TimeHelper::Now().ticks);
    App().GetRandom().Seed(static_cast<std::uint32_t>(seed));
    ShuffeUtility::SetRandomSeed(seed);
    SaveLocally();
    rewardsHold_ = UserDataManager::Instance().HoldRun();
    PushState(State::FarmingItem);
}

Routine DungeonManager::CollectRewardsRoutine(bool withClearMark) {
    // The order decides who draws what from the seed, so it must be one that a restart keeps. The spot's own is by
    // speed.
    Characters enemies = GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam);
    std::ranges::sort(enemies, {}, [](Ref<BattleCharacter> enemy) { return enemy->characterUserData->createId; });
    std::vector<Ref<BattleItem>> loot;
    // The window lists this spot's loot alone: a chest's, which has no window, is not shown again after a battle.
    UIPopupStageClear::Popup()->ClearItems();
    for (const Ref<BattleCharacter> enemy : enemies) {
        std::ranges::copy(std::exchange(enemy->dropItems, {}), std::back_inserter(loot));
    }
    if (!loot.empty()) co_await DropBagRoutine(inventoryModel, characters.front()->GetTransform());
    if (withClearMark) {
        nowBattleSpot->Clear();
        panelBattle->ShowGoodsFrame(true);
        co_await ShowClearMarkRoutine(panelBattle->notiClearImage);
    }

    for (const Ref<BattleItem> item : loot) co_await GetItemRoutine(item);
    if (panelBattle->IsMissionCleared()) co_await MissionRewardRoutine();
    if (withClearMark) co_await HideClearMarkRoutine(panelBattle->notiClearImage);

    if (nowBattleSpot->spotUserData->method == EnumDataBattleSpotMethod::Battle) {
        const Completion closed;
        UIPopupStageClear::Popup()->Open(closed.Callback());
        co_await closed;
    }
    panelBattle->MissionHide();
    inventoryModel->SetActive(false);
}

Routine DungeonManager::MissionRewardRoutine() {
    co_await WaitSeconds(kBeat);
    const Ref<UIPopupConfirmMissionReward> popup = UIPopupConfirmMissionReward::Popup();
    const Completion closed;
    popup->Open(panelBattle->missionBox, closed.Callback());
    co_await closed;
    if (popup->RewardTargetCharacter)
        co_await CharacterGetExpRoutine(popup->RewardTargetCharacter, popup->RewardExpValue);
}

Routine DungeonManager::OpenWayOnRoutine() {
    const bool isFirstRun = !Tutorials().Check(TutorialCode::CheckFirstDungeon);
    const bool wasBattle = nowBattleSpot->spotUserData->method == EnumDataBattleSpotMethod::Battle;
    const bool wasFirstBattle = isFirstRun && nowBattleSpot->spotId == kFirstBattleSpotId;
    Weather().ChangeWeather(wasFirstBattle ? WeatherManager::kClearPreset : WeatherManager::kRandomPreset);
    UserDataManager::Instance().UpdateHighscoreData();
    if (wasBattle) SendRank();

    SetCameraPriority(CMCameraKind::SelectDungeon, kPhaseCameraPriority);
    nowRoomContainer->door->Open(/*enableTouchCollider=*/true, /*playSound=*/true);
    const bool opensPortal = CurrentRun().dungeonLevel > 1 && nowBattleSpot->HasSubDungeon() &&
                             nowRoomContainer->subDungeonPortal && !isFirstRun;
    if (opensPortal) ShowPortal(SubDungeonPortal::kNone);
    co_await WaitSeconds(kBeat);

    if (RunHolds(IsFoundWeaponId)) co_await PlayGuideOnce(ControlGuideKind::FirstEquipWeapon);
    if (RunHolds(IsVornStoneId)) co_await PlayGuideOnce(ControlGuideKind::FirstEquipStone);
    if (opensPortal) Tutorials().PlayControlGuide(ControlGuideKind::FirstSubDungeon);
}

void DungeonManager::FinishClear() {
    isBattleDecided_ = false;
    nowBattleSpot->End();
    rewardsHold_.Release();
    SetState(State::MenuSelect);
    panelBattle->panelNaviMenu->OpenMessage();
    CurrentRun().dungeonClearedBattle = true;
    CurrentRun().dungeonMission = nullptr;
    CurrentRun().isFirstAttackTime = false;
    SaveLocally();
    panelBattle->ShowGoodsFrame(true);
    panelBattle->pauseButton->GetObject()->SetActive(true);
    panelBattle->isFirstMode = false;
}

Routine DungeonManager::BattleSpotFailureRoutine() {
    // From here no restart resumes the run, so a first one counts as finished at once: the next is not the first again.
    isFirstRunLost_ = IsFirstRun();
    UserDataManager::Instance().Player->isEnteredDungeon = false;
    Tutorials().SetCode(TutorialCode::CheckFirstDungeon);
    panelBattle->Hide();
    Music().SetMusic("lose", kDefeatPause);
    co_await WaitSeconds(kDefeatPause);
    co_await LastCardRoutine();
    UIPopupStageFailure::Popup()->Open();
}

void DungeonManager::ResurrectionAndContinue() {
    UserDataManager::Instance().Player->isEnteredDungeon = true;
    ++CurrentRun().continueCount;
    StartRoutine(ResurrectionAndContinueRoutine());
}

Routine DungeonManager::ResurrectionAndContinueRoutine() {
    Music().ChangeMusic(nowBattleSpot->GetBGMBattle(), kRevivalTime);
    for (const Ref<BattleCharacter> hero : characters) hero->Restore(hero->MaxHP());
    for (const Ref<BattleCharacter> enemy : GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam)) {
        enemy->ResetCooltime(/*withAP=*/true);
    }
    // The diamonds are spent, so what they bought must outlast a kill.
    SaveLocally();
    SetCameraPriority(CMCameraKind::Battle, kPhaseCameraPriority);
    co_await WaitSeconds(kRevivalTime);

    isBattleDecided_ = false;
    panelBattle->Ready();
    panelBattle->pauseButton->GetObject()->SetActive(true);
    SetState(State::Battle);
    // The blow that felled the party may have been the last enemy's last.
    if (nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy) == 0)
        OnCleardBattleSpot(/*isSuccess=*/true, /*withCinematicSlow=*/true);
}

}  // namespace game
