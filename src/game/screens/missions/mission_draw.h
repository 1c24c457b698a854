#pragma once

#include <memory>
#include <vector>

namespace game {

struct GameDataMission;
struct UserDataDungeon;
struct UserDataMission;

/// The ids of the missions that the run's level and decks allow against that many enemies, in table order.
std::vector<int> MissionCandidates(const UserDataDungeon& run, int enemyCount);
/// A fresh mission of that row, with its targets and its reward rolled.
std::shared_ptr<UserDataMission> RollMission(const GameDataMission& row, const UserDataDungeon& run, int enemyCount);

}  // namespace game
