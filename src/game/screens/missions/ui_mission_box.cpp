/*
 * Shows the battle's mission and judges it from battle events. Open takes the mission kept in the
 * run, or draws one if there is none, and slides the box in. The event handlers update the
 * counters in missionUserData, which belongs to the run as well, and call Clear or Failure once
 * the matter is decided. Turn resets what counts for one turn only, and MissionEndingProcess
 * settles a mission that is still open.
 */
#include "game/screens/missions/ui_mission_box.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/core/fx_helper.h"
#include "game/core/shuffe_utility.h"
#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/missions/mission_draw.h"
#include "game/screens/missions/mission_reward.h"

namespace game {
namespace {

using Kind = EnumDataMissionKind;
using MissionState = UserDataMission::State;

constexpr float kHiddenX = -600;
constexpr float kSlideTime = 0.3f;
constexpr float kMarkDropHeight = 100;
constexpr float kMarkDropTime = 0.5f;
constexpr float kFullHP = 1;

DungeonManager::Characters AllEnemies() {
    return DungeonManager::Instance().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam);
}

/// Without those that hide in the shadows, whom no card can reach.
DungeonManager::Characters LivingEnemies() {
    return DungeonManager::Instance()
        .GetBattleCharacters(EnumDataTargetTeam::EnemyTeam, EnumDataTargetMethod::All, EnumDataMOS::None,
                             /*withoutShadow=*/true)
        .value();
}

// Null if no first hit on this enemy has been noted since the last Turn. The result points into
// trackingDatas, so it is good only until that list next changes.
const UserDataMissionTracking* FindTracking(const UserDataMission& mission, Ref<BattleCharacter> enemy) {
    const auto& entries = mission.trackingDatas;
    const auto found = std::ranges::find(entries, enemy->CreateID(), &UserDataMissionTracking::characterCreateId);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

REGISTER_TYPE(UIMissionBox, Component)

EnumDataMissionKind UIMissionBox::missionKind() const {
    return missionGameData->condition.kind;
}

// An inactive box counts as ended, so a mission that is not on show neither advances nor fails.
bool UIMissionBox::isEnded() const {
    return !GetObject()->IsActiveSelf() || !missionUserData || missionUserData->state != MissionState::None;
}

// Reads the resting positions before anything has moved; read after a slide, they would be the
// hidden ones. Hide calls it too, since it may come before the first Open. The flag also keeps
// each event to one subscription.
void UIMissionBox::Prepare() {
    if (std::exchange(isPrepared_, true)) return;
    anchorPosition = RectOf(GetObject())->AnchoredPosition();
    failureMarkPosition_ = RectOf(failureMark)->AnchoredPosition();

    SystemManager& hub = SystemManager::Instance();
    hub.onUsedCard.Subscribe(this, &UIMissionBox::OnUsedCard);
    hub.onAttrCritical.Subscribe(this, &UIMissionBox::OnAttrCritical);
    hub.onKillEnemy.Subscribe(this, &UIMissionBox::OnKillEnemy);
    hub.onHitEnemyFirst.Subscribe(this, &UIMissionBox::OnHitEnemyFirst);
    hub.onHitEnemy.Subscribe(this, &UIMissionBox::OnHitEnemy);
    hub.onElectricWave.Subscribe(this, &UIMissionBox::OnElectricWave);
    hub.onChangeAttr.Subscribe(this, &UIMissionBox::OnChangeAttr);
}

void UIMissionBox::Open() {
    if (!TutorialManager::Instance().Check(TutorialCode::CheckFirstDungeon)) return;
    Prepare();
    // A Hide still under way would otherwise switch the box off at its end, after it had been
    // opened again.
    slide_.Kill();

    const UserDataDungeon& run = UserDataManager::Instance().Run();
    // Noted before MakeMission fills the run, because the sound further down is only for a new
    // mission.
    const bool isNew = !run.dungeonMission;
    if (isNew) MakeMission();
    missionUserData = run.dungeonMission;
    // The mission is still null when no row suited the run; the box then stays off.
    GetObject()->SetActive(missionUserData != nullptr);
    if (!missionUserData) return;

    missionGameData = &GameDataManager::GetData().gameDataMission[missionUserData->id];
    if (isNew) FXHelper::PlaySound(GetComponent<AudioSource>());
    Print();
    clearMark->SetActive(false);
    failureMark->SetActive(false);

    const Ref<RectTransform> rect = RectOf(GetObject());
    // Only x is animated, so y is set to its resting value here.
    rect->SetAnchoredPosition({kHiddenX, anchorPosition.y});
    slide_ = tween::AnchoredMoveX(rect, anchorPosition.x, kSlideTime)
                 .SetEase(Ease::OutBack)
                 .OnComplete(Owned(this, &UIMissionBox::ShowOutcome));
}

void UIMissionBox::Hide() {
    Prepare();
    slide_.Kill();
    // The box stays active until the slide is over, and isEnded goes by that.
    slide_ = tween::AnchoredMoveX(RectOf(GetObject()), kHiddenX, kSlideTime).OnComplete([object = GetObject()] {
        object->SetActive(false);
    });
}

void UIMissionBox::MakeMission() {
    UserDataDungeon& run = UserDataManager::Instance().Run();
    // Counted once for both steps, so that the goal fits the enemies the row was chosen for.
    const auto enemyCount = static_cast<int>(AllEnemies().size());
    const std::vector<int> candidates = MissionCandidates(run, enemyCount);
    // Leaves the run without a mission, and the next Open draws again.
    if (candidates.empty()) return;
    const int id = ShuffeUtility::RandomValue(candidates);
    run.dungeonMission = RollMission(GameDataManager::GetData().gameDataMission[id], run, enemyCount);
}

void UIMissionBox::Print() {
    missionNameText->SetText(TextHelper::Get(missionGameData->name));
    missionClearText->SetText(GoalText());
    missionRewardText->SetText(RewardSummary(*missionUserData));
}

std::string UIMissionBox::GoalText() const {
    const UserDataMission& mission = *missionUserData;
    const std::string& key = missionGameData->clearText;
    const std::vector<int>& data = missionGameData->condition.data;
    const auto attrName = [&] {
        return TextHelper::Get(GameDataManager::GetData().gameDataAttr[mission.useAttr].name);
    };
    switch (missionKind()) {
        case Kind::NotUseCard:
            // Only a rolled ban has a single card to name; a text for a listed ban takes no
            // argument.
            if (!data.empty()) return TextHelper::Get(key);
            return TextHelper::Get(key, GameDataManager::GetCardName(mission.impossibleCardIds.at(0)));
        case Kind::AttrCritical:
            // Shows what is left to do. With a goal of 3 it reads 2 after the first critical, and
            // at 0 it falls back to the full goal of 3.
            return TextHelper::Get(key, attrName(),
                                   mission.clearCount > 0 ? mission.clearCount : mission.maxClearCount);
        case Kind::OneTurnMultiKill: {
            const std::string goal = TextHelper::Get(key, mission.maxClearCount);
            // With a goal of 3, one kill adds "(1k)" to the text; at 0 or 3 kills the goal stands
            // alone.
            const bool isUnderWay = mission.clearCount > 0 && mission.clearCount < mission.maxClearCount;
            return isUnderWay ? FormatText("{0} ({1}k)", goal, mission.clearCount) : goal;
        }
        case Kind::ElectricWave:
            return TextHelper::Get(key, GameDataManager::GetCardName(data.at(0)), mission.maxClearCount);
        case Kind::ChangeAttrToAll: return TextHelper::Get(key, attrName());
        default: return TextHelper::Get(key);
    }
}

// For a mission that had ended before the battle was saved.
void UIMissionBox::ShowOutcome() {
    // An event may have ended the mission during the slide, and its mark is then up already.
    if (clearMark->IsActiveSelf() || failureMark->IsActiveSelf()) return;
    if (missionUserData->state == MissionState::Cleared) Clear();
    if (missionUserData->state == MissionState::Failured) Failure();
}

void UIMissionBox::Clear() {
    FXHelper::Play(clearMark);
    UserDataManager::Instance().ClearMission(missionUserData->id);
    SystemManager::Instance().onMissionClear.Raise(missionUserData->id);
    // Written after the event is raised, so a listener of onMissionClear cannot count on finding
    // the state Cleared.
    missionUserData->state = MissionState::Cleared;
}

void UIMissionBox::Failure() {
    FXHelper::Play(failureMark);
    const Ref<RectTransform> mark = RectOf(failureMark);
    drop_.Kill();
    // Starts from the stored position and not from the current one, so that a drop cut short does
    // not shift where the mark lands.
    mark->SetAnchoredY(failureMarkPosition_.y + kMarkDropHeight);
    drop_ = tween::AnchoredMoveY(mark, failureMarkPosition_.y, kMarkDropTime).SetEase(Ease::OutBounce);
    missionUserData->state = MissionState::Failured;
}

void UIMissionBox::Turn() {
    if (isEnded()) return;
    // The first hits serve OneTurnKill, which asks for full health at the first hit of the same
    // turn.
    missionUserData->trackingDatas.clear();
    // The other counters must outlive the turn: criticals add up over the battle, and waves are
    // reset by OnUsedCard.
    if (missionKind() != Kind::OneTurnMultiKill) return;
    missionUserData->clearCount = 0;
    Print();
}

void UIMissionBox::MissionEndingProcess() {
    if (isEnded()) return;
    // This is the only way to win a NotUseCard mission, since its event handler can only fail it.
    missionGameData->condition.isEndClear == EnumDataSystemYesNo::Yes ? Clear() : Failure();
}

void UIMissionBox::OnUsedCard(Ref<Card> usedCard) {
    // Each card starts the count afresh, so a goal of 3 needs three waves with no card used
    // between them.
    if (IsRunning(Kind::ElectricWave)) missionUserData->clearCount = 0;
    if (IsRunning(Kind::NotUseCard) && std::ranges::count(missionUserData->impossibleCardIds, usedCard->id) > 0) {
        Failure();
    }
}

void UIMissionBox::OnAttrCritical(EnumDataBattleAttr attr) {
    if (!IsRunning(Kind::AttrCritical) || attr != missionUserData->useAttr) return;
    // This counter runs down to 0, unlike the kills and the waves, which run up to maxClearCount.
    --missionUserData->clearCount;
    Print();
    if (missionUserData->clearCount <= 0) Clear();
}

void UIMissionBox::OnKillEnemy(Ref<BattleCharacter>, Ref<BattleCharacter> enemyCharacter) {
    if (isEnded()) return;
    switch (missionKind()) {
        case Kind::OneTurnKill: {
            const UserDataMissionTracking* firstHit = FindTracking(*missionUserData, enemyCharacter);
            // An enemy first hit this turn at full health and killed in it clears the mission; one
            // that stood at 0.8 does not, and the mission stays open.
            if (firstHit && firstHit->HPRate >= kFullHP) Clear();
            break;
        }
        case Kind::FirstLeaderKill: {
            // The leader is the enemy with the highest maximum health, and the first kill decides
            // either way. With 300 and 200, killing the 200 fails; of two with 300, either will
            // do, as the comparison is strict.
            const auto isBigger = [&](Ref<BattleCharacter> other) { return other->MaxHP() > enemyCharacter->MaxHP(); };
            std::ranges::any_of(AllEnemies(), isBigger) ? Failure() : Clear();
            break;
        }
        case Kind::OneTurnMultiKill:
            ++missionUserData->clearCount;
            Print();
            if (missionUserData->clearCount >= missionUserData->maxClearCount) Clear();
            break;
        case Kind::ChangeAttrToAll:
        // A kill loses these missions although LivingEnemies would leave the dead out; otherwise
        // killing the remaining enemies would make the goal easier.
        case Kind::HitToAll: Failure(); break;
        default: break;
    }
}

void UIMissionBox::OnHitEnemyFirst(Ref<BattleCharacter> attackCharacter, Ref<BattleCharacter> enemyCharacter) {
    // Only the first hit is noted, so later hits in the turn do not overwrite the health it found.
    if (IsRunning(Kind::OneTurnKill) && !FindTracking(*missionUserData, enemyCharacter)) {
        missionUserData->trackingDatas.push_back({enemyCharacter->CreateID(), enemyCharacter->HPRate()});
    }
    // The first hit has to count for HitToAll as well.
    OnHitEnemy(attackCharacter, enemyCharacter);
}

// Looks at present health and remembers no hits, so an enemy healed back to full has to be wounded
// again.
void UIMissionBox::OnHitEnemy(Ref<BattleCharacter>, Ref<BattleCharacter>) {
    const auto isWounded = [](Ref<BattleCharacter> enemy) { return enemy->HPRate() < kFullHP; };
    if (IsRunning(Kind::HitToAll) && std::ranges::all_of(LivingEnemies(), isWounded)) Clear();
}

void UIMissionBox::OnElectricWave() {
    // The increment comes after IsRunning, so that waves leave the counter of any other kind of
    // mission alone.
    if (IsRunning(Kind::ElectricWave) && ++missionUserData->clearCount >= missionUserData->maxClearCount) Clear();
}

// Ignores the attribute passed in and checks what each living enemy has now, so one that has
// changed again no longer counts.
void UIMissionBox::OnChangeAttr(EnumDataBattleAttr) {
    const auto isTurned = [this](Ref<BattleCharacter> enemy) {
        return enemy->characterUserData->nowAttr == missionUserData->useAttr;
    };
    if (IsRunning(Kind::ChangeAttrToAll) && std::ranges::all_of(LivingEnemies(), isTurned)) Clear();
}

}  // namespace game
