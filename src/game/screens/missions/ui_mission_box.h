#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/player/user_data_mission.h"

namespace game {

class BattleCharacter;
class Card;
struct GameDataMission;

/// The side goal of a battle: shows it on the HUD and judges it from the battle's events. All its progress is in the
/// run's mission record, so a restored battle goes on with the same mission.
class UIMissionBox : public Component {
public:
    /// Slides in with the run's mission, or a new one. Stays away until the first run has been finished, and when no
    /// mission suits the battle.
    void Open();
    void Hide();
    /// A hero's turn begins.
    void Turn();
    /// The battle is won: a mission that still runs ends as its row says.
    void MissionEndingProcess();

    EnumDataMissionKind missionKind() const;
    bool isCleared() const { return missionUserData && missionUserData->state == UserDataMission::State::Cleared; }
    /// Also while the box is hidden.
    bool isEnded() const;
    int rewardItemId() const { return missionUserData->rewardItemId; }
    std::shared_ptr<UserDataEquipItem> rewardEquipItemData() const { return missionUserData->rewardEquipItemData; }

    Ref<Label> missionNameText;
    Ref<Label> missionClearText;
    Ref<Label> missionRewardText;
    Ref<Object> clearMark;
    Ref<Object> failureMark;
    FIELDS(missionNameText, missionClearText, missionRewardText, clearMark, failureMark)

    std::shared_ptr<UserDataMission> missionUserData;
    const GameDataMission* missionGameData = nullptr;
    Vec2 anchorPosition;

private:
    /// The box may be opened or hidden before it has ever been active, so both see to this.
    void Prepare();
    void MakeMission();
    void Print();
    std::string GoalText() const;
    void ShowOutcome();
    void Clear();
    void Failure();
    bool IsRunning(EnumDataMissionKind kind) const { return !isEnded() && missionKind() == kind; }

    void OnUsedCard(Ref<Card> usedCard);
    void OnAttrCritical(EnumDataBattleAttr attr);
    void OnKillEnemy(Ref<BattleCharacter> attackCharacter, Ref<BattleCharacter> enemyCharacter);
    void OnHitEnemyFirst(Ref<BattleCharacter> attackCharacter, Ref<BattleCharacter> enemyCharacter);
    void OnHitEnemy(Ref<BattleCharacter> attackCharacter, Ref<BattleCharacter> enemyCharacter);
    void OnElectricWave();
    void OnChangeAttr(EnumDataBattleAttr changedAttr);

    bool isPrepared_ = false;
    Vec2 failureMarkPosition_;
    Tween slide_;
    Tween drop_;
};

}  // namespace game
