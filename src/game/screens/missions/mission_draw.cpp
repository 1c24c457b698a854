/*
 * Draws a battle's mission in two steps: MissionCandidates lists the table rows that the run can
 * meet, and RollMission turns one of them into a mission with fixed targets and a reward. Suits
 * and RollTargets read the same data list, whose meaning depends on the kind of condition. Both
 * steps need the same run and enemy count, since RollTargets counts on what Suits has checked,
 * such as there being an attribute to choose from.
 */
#include "game/screens/missions/mission_draw.h"

#include <algorithm>

#include "game/battle/formula_character.h"
#include "game/core/shuffe_utility.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_dungeon.h"

namespace game {
namespace {

using Kind = EnumDataMissionKind;

/// In place of a number of kills: every enemy of the spot.
constexpr int kAllEnemies = -1;
constexpr int kEnemiesForKillingAll = 5;
constexpr int kEnemiesForElectricWave = 4;
/// Banning a list of cards is no challenge to a party that holds fewer of them.
constexpr int kBannedCardsHeld = 3;

// A kind without a case here is never offered.
bool Suits(const GameDataMission::_condition& condition, const UserDataDungeon& run, int enemyCount) {
    const std::vector<int> cardIds = run.GetHasCardIds(BattleTeam::My);
    const auto isHeld = [&cardIds](int id) { return std::ranges::count(cardIds, id) > 0; };
    const std::vector<int>& data = condition.data;
    switch (condition.kind.value()) {
        // An empty list suits any party, because RollTargets then bans one card that it holds.
        // Otherwise the listed ids are counted, not the copies held: a list of four of which the
        // party holds two is refused.
        case Kind::NotUseCard: return data.empty() || std::ranges::count_if(data, isHeld) >= kBannedCardsHeld;
        case Kind::AttrCritical:
        case Kind::ChangeAttrToAll: return !run.GetSelectAbleAttrs(BattleTeam::My).empty();
        case Kind::OneTurnKill:
        case Kind::FirstLeaderKill:
        case Kind::HitToAll: return true;
        case Kind::OneTurnMultiKill:
            if (data.at(0) == kAllEnemies) return enemyCount >= kEnemiesForKillingAll;
            // A goal of 3 kills is refused against 2 enemies, and a goal below 1 is refused
            // outright.
            return data[0] >= 1 && enemyCount >= data[0];
        case Kind::ElectricWave: return enemyCount >= kEnemiesForElectricWave && isHeld(data.at(0));
    }
    return false;
}

void RollTargets(UserDataMission& mission, const GameDataMission::_condition& condition, const UserDataDungeon& run,
                 int enemyCount) {
    const std::vector<int>& data = condition.data;
    switch (condition.kind.value()) {
        case Kind::NotUseCard:
            mission.impossibleCardIds = data;
            if (data.empty())
                mission.impossibleCardIds = {ShuffeUtility::RandomValue(run.GetHasCardIds(BattleTeam::My))};
            break;
        case Kind::AttrCritical:
            mission.useAttr = ShuffeUtility::RandomValue(run.GetSelectAbleAttrs(BattleTeam::My));
            // The mission box counts clearCount down to 0, while maxClearCount keeps the rolled
            // goal for the text.
            mission.clearCount = mission.maxClearCount = App().GetRandom().Range(data.at(0), data.at(1) + 1);
            break;
        // The goal for killing all is fixed now: 6 enemies at the roll make it 6.
        case Kind::OneTurnMultiKill: mission.maxClearCount = data.at(0) == kAllEnemies ? enemyCount : data[0]; break;
        case Kind::ElectricWave: mission.maxClearCount = data.at(1); break;
        case Kind::ChangeAttrToAll:
            mission.useAttr = ShuffeUtility::RandomValue(run.GetSelectAbleAttrs(BattleTeam::My));
            break;
        default: break;
    }
}

}  // namespace

std::vector<int> MissionCandidates(const UserDataDungeon& run, int enemyCount) {
    const auto& missions = GameDataManager::GetData().gameDataMission;
    std::vector<int> ids;
    // Relies on the ids running from 1 to Count without a gap.
    for (int id = 1; id <= missions.Count(); ++id) {
        const GameDataMission& row = missions[id];
        // Grade 1 opens at level 1, grade 2 at level 3 and grade 3 at level 5.
        if (run.dungeonLevel > 2 * row.grade - 2 && Suits(row.condition, run, enemyCount)) ids.push_back(id);
    }
    return ids;
}

std::shared_ptr<UserDataMission> RollMission(const GameDataMission& row, const UserDataDungeon& run, int enemyCount) {
    auto mission = std::make_shared<UserDataMission>(row.id, /*count=*/0);
    RollTargets(*mission, row.condition, run, enemyCount);

    // Only the first drop counts, and the drop list must not be empty.
    const int rewardId = FormulaCharacter::GetDropItems(row.rewardDropId).at(0)->itemId;
    mission->rewardItemId = rewardId;
    // Such an id stands for a drop and not for a row of the item table. The piece is rolled here
    // and kept, so that what is shown and what was drawn stay the same.
    if (IsEquipItemDropId(rewardId) || IsVornStoneDropId(rewardId)) {
        mission->rewardEquipItemData = FormulaCharacter::GetDropEquipItem(rewardId);
    }
    return mission;
}

}  // namespace game
