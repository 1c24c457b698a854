#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/battle/attack_info.h"
#include "game/gamedata/asset_data.h"
#include "game/gamedata/nullable.h"
#include "game/player/user_data_character.h"

namespace game {

// A drop table's results share one space of ids: these three ranges name further tables, anything else an item.
constexpr bool IsEquipItemDropId(int id) {
    return id >= 10001 && id <= 19999;
}
constexpr bool IsVornStoneDropId(int id) {
    return id >= 20001 && id <= 29999;
}
constexpr bool IsItemDropId(int id) {
    return id >= 30001 && id <= 39999;
}

/// What the damage formula needs of the two battle characters that a hit passes between.
struct HitParties {
    const UserDataCharacter& defender;
    /// The defender carries a status effect of the attribute `Fire`.
    bool isDefenderBurning = false;
    /// Null for damage without a source; neither hook is called then.
    const UserDataCharacter* attacker = nullptr;
    /// Runs `EventAttrDamage` of the attacker's status effects, then of its relic stones.
    std::function<void(AttackInfo&)> eventAttrDamage;
    /// Runs `EventDamage` of the attacker's status effects, then of its relic stones, then of its weapon options.
    std::function<void(AttackInfo&)> eventDamage;
};

/// The numeric rules of stats, damage and drops, all in single precision. A row or stat that is missing throws.
class FormulaCharacter {
public:
    /// A hit with at least this `criticalRate` counts as critical.
    static constexpr float kCriticalRate = 2;
    /// The armor or resistance that stops all damage.
    static constexpr int kFullDefense = 1000;

    /// The nearest integer, a half going to the even neighbour.
    static int Nearest(float value);
    static int OperatiogValue(int baseValue, EnumDataOperation operation, float value);
    static float OperatiogValue(float baseValue, EnumDataOperation operation, float value);

    /// Rebuilds the record's stats from its row, equipment, stones, upgrades and attribute, and settles `nowAttr`.
    static void CalcStatsIn(UserDataCharacter& characterData, const StatHook& onCustomEquipItemUpdate = {});
    /// The value of a piece's stat at a level. Below level 2, or for gear without an upgrade table, it is `baseValue`.
    static float CalcEquipItemUpgrade(int grade, Nullable<int> upgradeId, EnumDataStat stat, float baseValue,
                                      int level);
    /// The time between turns as shown to the player, in milliseconds; 0 while the gauge stands still.
    static int CalcAttackSpeed(const UserDataCharacter& characterData);

    static float GetAttackBounsForCharacterAttr(EnumDataBattleAttr characterAttr, EnumDataBattleAttr cardAttr);
    static float GetAttackBonusForWeather(EnumDataBattleAttr cardAttr, WeatherCategory weather);
    /// The HP that a hit removes. Also settles its `Power`, `attackAttr`, `criticalRate` and `hitEffectId`.
    static int CalcDamageValue(const HitParties& parties, AttackInfo& attackInfo);

    static std::vector<std::shared_ptr<UserDataDropItem>> GetDropItems(int dropId);
    static int GetItemDropToItemId(int itemDropId);
    /// Rolls a new piece from a drop table of equipment or relic stones. It is not added to the run.
    static std::shared_ptr<UserDataEquipItem> GetDropEquipItem(int dropId);
    /// The level of a newly found piece of equipment, 1 to 3.
    static int RollEquipItemLevel();
    /// The attribute of a piece found outside the sub-dungeons; usually `None`.
    static EnumDataBattleAttr RollEquipItemAttr();
};

}  // namespace game
