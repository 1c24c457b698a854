#pragma once

#include <memory>
#include <string>

#include "game/core/engine.h"

namespace game {

struct GameDataAchievement;
struct UserDataAchievement;

/// Counts progress toward one lasting goal, into the player's saved record. Each kind listens to the events it needs.
class Achievement : public Component {
public:
    /// A kind calls this first, then sets `condition` and `completeCount` and subscribes.
    virtual void Setting(std::shared_ptr<UserDataAchievement> record);
    void Complete();
    /// Nothing while an earlier link of its chain is still open.
    void NoticeProgress();

    std::shared_ptr<UserDataAchievement> achievementData;
    const GameDataAchievement* dp = nullptr;
    /// The goal as the player reads it.
    std::string condition;
    int groupId = 0;
    int orderId = 0;
    int completeCount = 0;
};

}  // namespace game
