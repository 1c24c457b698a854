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

    int id() const;
    int clearCount() const;
    bool IsCompleted() const;
    /// The reward has been claimed.
    bool IsConfirm() const;

    std::shared_ptr<UserDataAchievement> achievementData;
    const GameDataAchievement* dp = nullptr;
    /// The goal as the player reads it.
    std::string condition;
    int groupId = 0;
    int orderId = 0;
    int completeCount = 0;

protected:
    /// An entry of the row's `condition.data`.
    int Parameter(size_t index) const;
};

/// How many of the player's achievements are completed and not yet claimed.
int ClaimableAchievementCount();

}  // namespace game
