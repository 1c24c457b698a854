#pragma once

#include "game/core/game_time.h"

namespace game {

/// A run's rank score: a deeper level always wins, and within a level fewer in-game hours do.
class FormulaSystem {
public:
    static float CalcScore(int dungeonLevel, float playTimeInternalHour) {
        return (kLevelWeight - playTimeInternalHour) + LevelScore(dungeonLevel);
    }
    /// Right for any run that has taken some time.
    static int ParseLevelInScore(float score) { return static_cast<int>(score / kLevelWeight); }
    static GameTime ParsePlaytimeInScore(int level, float score) {
        return GameTime(LevelScore(level) - score + kLevelWeight);
    }

private:
    static constexpr int kLevelWeight = 10000;

    static float LevelScore(int level) { return static_cast<float>(level * kLevelWeight); }
};

}  // namespace game
