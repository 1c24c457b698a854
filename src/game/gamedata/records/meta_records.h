#pragma once

#include <string>
#include <vector>

#include "game/gamedata/nullable.h"

// The rows that lie around the runs. Missions, season rewards, login days and nations run from id 1 without gaps.

namespace game {

struct GameDataAchievement {
    /// Achievements of one `groupId` above 0 form a chain.
    struct _group {
        Nullable<int> groupId;
        Nullable<int> order;
        FIELDS(groupId, order)
    };

    struct _condition {
        Nullable<EnumDataAchiKind> kind;
        std::vector<int> data;
        FIELDS(kind, data)
    };

    struct _reward {
        Nullable<EnumDataSystemMoney> kind;
        /// Chest box ids, or whole diamonds.
        std::vector<int> value;
        FIELDS(kind, value)
    };

    Nullable<int> id;
    std::string name;
    _group group;
    std::string clearText;
    _condition condition;
    _reward reward;
    FIELDS(id, name, group, clearText, condition, reward)
};

/// What a reward of kind `Diamond` pays, in hundredths: every value is whole diamonds, and they add up. Nothing for any
/// other kind. The server pays by the same rule, so a claim made offline is worth what it would have been worth online.
inline int DiamondPointsOf(const GameDataAchievement::_reward& reward) {
    constexpr int kPointsPerDiamond = 100;
    if (reward.kind != EnumDataSystemMoney::Diamond) return 0;
    int points = 0;
    for (const int diamonds : reward.value) points += diamonds * kPointsPerDiamond;
    return points;
}

struct GameDataMission {
    struct _condition {
        Nullable<EnumDataMissionKind> kind;
        std::vector<int> data;
        /// Whether a mission that is still running when the battle is won counts as cleared.
        Nullable<EnumDataSystemYesNo> isEndClear;
        FIELDS(kind, data, isEndClear)
    };

    Nullable<int> id;
    std::string name;
    Nullable<int> group;
    /// It is drawn from dungeon level 2 x grade - 1 on.
    Nullable<int> grade;
    std::string clearText;
    _condition condition;
    Nullable<int> rewardDropId;
    FIELDS(id, name, group, grade, clearText, condition, rewardDropId)
};

struct GameDataSeasonReward {
    Nullable<int> id;
    /// Shown as it stands.
    std::string name;
    Nullable<int> startRank;
    Nullable<int> endRank;
    /// Chest box ids.
    std::vector<int> rewards;
    FIELDS(id, name, startRank, endRank, rewards)
};

struct GameDataDailyLoginReward {
    Nullable<int> id;
    Nullable<int> chestBoxId;
    FIELDS(id, chestBoxId)
};

struct GameDataNation {
    Nullable<int> id;
    std::string code;
    std::string name;
    std::string nameKr;
    std::string languageCode;
    FIELDS(id, code, name, nameKr, languageCode)
};

/// Tuning values, in row `kRowId`.
struct GameDataSystem {
    static constexpr int kRowId = 1;

    struct _character {
        /// What a full gauge gives a hero.
        Nullable<int> chargeAPCount;
        Nullable<int> maxAPCount;
        Nullable<int> handCount;
        FIELDS(chargeAPCount, maxAPCount, handCount)
    };

    struct _card {
        /// The damage of a draw from an empty deck, and what each earlier one adds to it.
        Nullable<int> emptyDamageFirst;
        Nullable<int> emptyDamageAdd;
        Nullable<int> firstCardRegCount;
        FIELDS(emptyDamageFirst, emptyDamageAdd, firstCardRegCount)
    };

    struct _dailyLogin {
        std::vector<int> rewards;
        FIELDS(rewards)
    };

    struct _battle {
        /// Whole diamonds.
        Nullable<int> continueDiamond;
        FIELDS(continueDiamond)
    };

    struct _supportLanguages {
        /// A `SystemLanguage` number.
        Nullable<int> code;
        std::string name;
        FIELDS(code, name)
    };

    Nullable<int> id;
    _character character;
    _card card;
    _dailyLogin dailyLogin;
    _battle battle;
    std::vector<_supportLanguages> supportLanguages;
    FIELDS(id, character, card, dailyLogin, battle, supportLanguages)
};

struct GameDataText {
    Nullable<int> id;
    std::string key;
    std::string text;
    FIELDS(id, key, text)
};

}  // namespace game
