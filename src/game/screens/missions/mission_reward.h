#pragma once

#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class BattleCharacter;
class UIInventoryItem;
struct UserDataMission;

/// How much of an item one reward is: the coins or the experience that it gives, else 1.
int RewardAmount(int itemId);
/// The reward in a few words, for the mission box.
std::string RewardSummary(const UserDataMission& mission);
/// Who learns from a reward of experience, drawn at random; nobody for any other reward.
Ref<BattleCharacter> DrawRewardedHero(const UserDataMission& mission);
/// Puts the reward in a cell and describes it. It grants nothing.
void ShowReward(const UserDataMission& mission, Ref<BattleCharacter> rewardedHero, Ref<UIInventoryItem> cell,
                Ref<Label> information);

}  // namespace game
