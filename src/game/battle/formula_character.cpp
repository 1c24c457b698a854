/*
 * Turns table rows and character records into stats, damage and drops. Stats grow step by step
 * from base values through worn pieces, upgrades and the attribute, rounded to whole numbers at
 * each step, so the order matters. Damage reads those finished stats and the settled attribute,
 * which means stats must be rebuilt before a hit if gear or weather has changed. Drops are drawn
 * from pools weighted by rate, and a drawn id may name a further table. Rain takes the Fire
 * attribute away both from characters and from newly rolled equipment.
 */
#include "game/battle/formula_character.h"

#include <algorithm>
#include <cmath>

#include "game/core/shuffe_utility.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

using Attr = EnumDataBattleAttr;

// Applied when the defender has the attribute that the hit's row names as its toleranceAttr.
constexpr float kToleranceFactor = 0.5f;

const DataContainers& Tables() {
    return GameDataManager::GetData();
}

WeatherCategory CurrentWeather() {
    return WeatherManager::IsInstance() ? WeatherManager::Instance().nowWeatherCategory : WeatherCategory::ClearSky;
}

bool IsQuenched(Attr attr) {
    return attr == Attr::Fire && CurrentWeather() == WeatherCategory::Rain;
}

// Rounds on every call. A stat of 5 multiplied twice by 1.5 becomes 8 and then 12, while one step
// of 2.25 would give 11. The stat must already be in the table, or the lookup throws.
void Apply(StatTable& stats, EnumDataStat kind, EnumDataOperation operation, float value) {
    int& stat = stats.at(kind);
    stat = FormulaCharacter::OperatiogValue(stat, operation, value);
}

void ApplyStone(StatTable& stats, int stoneId) {
    const auto& stat = Tables().gameDataVornStone[stoneId].stat;
    if (stat.kind.IsStat()) Apply(stats, stat.kind.Stat(), stat.operation, stat.value);
}

void ApplyEquipment(StatTable& stats, const GameDataEqiupItem& row, int level) {
    for (const auto& stat : row.stat) {
        const float value = FormulaCharacter::CalcEquipItemUpgrade(/*grade=*/0, row.upgradeId, stat.kind.value(),
                                                                   stat.value.value(), level);
        Apply(stats, stat.kind.value(), stat.operation.value(), value);
    }
}

// Works in slot order, where 0 marks an empty slot. The hook runs after each piece of equipment,
// not after stones, and sees the stats as built so far.
void ApplySlots(StatTable& stats, UserDataCharacter& character, const StatHook& afterEquipment) {
    for (const auto slot : character.equipItemCreateIds) {
        if (slot == 0) continue;
        const auto& piece = UserDataManager::Instance().Run().WornEquipItem(slot);
        if (IsVornStoneId(piece.id)) {
            ApplyStone(stats, piece.id);
        } else if (IsEquipmentId(piece.id)) {
            const auto& row = Tables().gameDataEqiupItem[piece.id];
            ApplyEquipment(stats, row, piece.level);
            if (afterEquipment) afterEquipment(stats);
            // The last weapon in slot order decides. With no weapon worn, the attribute keeps its
            // earlier value.
            if (row.kind == EnumDataEquipKind::Weapon) character.nowAttr = piece.attr;
        }
    }
}

// General upgrades count for every stat, and the specific ones come on top: 2 general and 3
// Toughness upgrades make 5 for Hp, Armor and Resistance, but 2 for Attack.
int UpgradeCountFor(const UserDataCharacter& character, EnumDataStat stat) {
    using Upgrade = EnumDataCharacterUpgradeKind;
    const int general = character.UpgradeCountStat();
    switch (stat) {
        case EnumDataStat::Hp:
        case EnumDataStat::Armor:
        case EnumDataStat::Resistance: return general + character.GetUpgradeCount(Upgrade::Toughness);
        case EnumDataStat::Attack: return general + character.GetUpgradeCount(Upgrade::Attack);
        case EnumDataStat::Speed: return general + character.GetUpgradeCount(Upgrade::Speed);
        default: return general;
    }
}

void ApplyAttribute(StatTable& stats, Attr attr) {
    if (attr == Attr::None) return;
    const auto& stat = Tables().gameDataAttr[attr].stat;
    if (stat.kind.IsStat()) Apply(stats, stat.kind.Stat(), stat.operation, stat.applyValue);
}

/// The attacker's attribute and the weather scale the power, and a plain hit takes on that attribute.
void ApplyAttacker(Attr attackerAttr, AttackInfo& hit) {
    // Both bonuses are read before a plain hit changes its attribute. A Physics hit by a Fire
    // attacker therefore leaves as Fire without having earned the Fire card bonus.
    const float cardBonus = FormulaCharacter::GetAttackBounsForCharacterAttr(attackerAttr, hit.attackAttr);
    const float weatherBonus = FormulaCharacter::GetAttackBonusForWeather(hit.attackAttr, CurrentWeather());
    hit.Power = FormulaCharacter::Nearest(weatherBonus * (cardBonus * static_cast<float>(hit.Power)));

    const bool isPlain = hit.attackAttr == Attr::Physics || hit.attackAttr == Attr::Magic;
    if (isPlain && attackerAttr != Attr::None) hit.attackAttr = attackerAttr;
}

/// Has no lower bound: a negative stat raises the damage.
float DefenseShare(const UserDataCharacter& defender, const GameDataCard* card) {
    // A hit without a card, or whose card names no defense stat, ignores defense.
    if (!card || !card->defenseStat) return 0;
    const auto defense = static_cast<float>(defender.stats.at(card->defenseStat.value()));
    // The cap keeps a defense above 1000 from turning damage into healing; 250 gives a share of
    // 0.25.
    return std::min(1.0f, defense / FormulaCharacter::kFullDefense);
}

// The factor comes from the first Attack entry of the status effect tied to Fire, so editing that
// entry also changes the damage that burning defenders take.
float BurningFactor() {
    const auto& burning = Tables().gameDataBattleEffect[Tables().gameDataAttr[Attr::Fire].attrEffect.value()];
    for (const auto& stat : burning.stat) {
        if (stat.kind == EnumDataStat::Attack) return stat.applyValue.value();
    }
    throw Error("Fire's status effect has no Attack entry");
}

/// A drop table's ids, each as often as its rate.
template <class Entries>
std::vector<int> PoolByRate(const Entries& entries) {
    // Rates 3 and 1 give a pool of four, so the first id has a chance of 3 in 4. A negative rate
    // counts as 0, since insert needs a count that is not negative.
    std::vector<int> pool;
    for (const auto& entry : entries) pool.insert(pool.end(), std::max(entry.rate.value(), 0), entry.id.value());
    return pool;
}

/// One id of a drop table's entries, each as likely as its rate.
template <class Entries>
int PickByRate(const Entries& entries) {
    // Needs at least one positive rate; GetDropItems checks this with CanPick before it resolves
    // an item table.
    return ShuffeUtility::RandomValue(PoolByRate(entries));
}

/// A table whose rates are all 0, or that lists nothing, has nothing to give.
bool CanPick(int dropResultId) {
    // Only item tables are looked into. Ids of equipment and stone tables pass unchecked.
    return !IsItemDropId(dropResultId) || !PoolByRate(Tables().gameDataItemDrop[dropResultId].items).empty();
}

int RollPercent() {
    return App().GetRandom().Range(0, 100);
}

std::shared_ptr<UserDataEquipItem> NewPiece(int id, int level, Attr attr = Attr::None) {
    auto piece = std::make_shared<UserDataEquipItem>(UserDataManager::Instance().CreateItemId(), id, level);
    piece->attr = attr;
    return piece;
}

std::shared_ptr<UserDataEquipItem> RollEquipment(int dropId) {
    auto& userData = UserDataManager::Instance();
    // Level and attribute are settled before the guide check, so a guide weapon discards both.
    const int level = FormulaCharacter::RollEquipItemLevel();
    const auto& subDungeon = userData.Run().playingSubDungeonSpot;
    const Attr attr = subDungeon ? Tables().gameDataDungeonSub[subDungeon->dungeonId].attr.value()
                                 : FormulaCharacter::RollEquipItemAttr();

    // Until this guide is cleared, the drop table is not consulted and the piece is level 1 with
    // no attribute.
    if (!userData.Player->HasCleared(ControlGuideKind::FirstEquipWeapon)) {
        const std::vector firstWeapons{101, 102, 201, 202, 301, 302};
        return NewPiece(ShuffeUtility::RandomValue(firstWeapons), 1);
    }
    return NewPiece(PickByRate(Tables().gameDataEquipItemDrop[dropId].items), level,
                    IsQuenched(attr) ? Attr::None : attr);
}

std::shared_ptr<UserDataEquipItem> RollStone(int dropId) {
    if (!UserDataManager::Instance().Player->HasCleared(ControlGuideKind::FirstEquipStone)) {
        const std::vector firstStones{10006, 10007, 10008, 10009};
        return NewPiece(ShuffeUtility::RandomValue(firstStones), 0);
    }
    return NewPiece(PickByRate(Tables().gameDataVornStoneDrop[dropId].items), 0);
}

}  // namespace

int FormulaCharacter::Nearest(float value) {
    // nearbyint follows the rounding mode in force; under the default one, 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(static_cast<double>(value)));
}

int FormulaCharacter::OperatiogValue(int baseValue, EnumDataOperation operation, float value) {
    using enum EnumDataOperation;
    // An unknown operation yields -1 here, whereas the float overload returns the base value.
    if (operation < Sum || operation > Div) return -1;
    // Division by 0 leaves the value alone, because an infinite result could not be converted to
    // int. The float overload has no such check.
    if (operation == Div && value == 0) return baseValue;
    return Nearest(OperatiogValue(static_cast<float>(baseValue), operation, value));
}

float FormulaCharacter::OperatiogValue(float baseValue, EnumDataOperation operation, float value) {
    switch (operation) {
        case EnumDataOperation::Sum: return baseValue + value;
        case EnumDataOperation::Mult: return baseValue * value;
        case EnumDataOperation::Overlap: return value;
        case EnumDataOperation::Div: return baseValue / value;
    }
    return baseValue;
}

// Builds the new stats in a local table and moves it into the record last, so during the hook the
// record still holds its old stats. The attribute, however, is written to the record along the
// way.
void FormulaCharacter::CalcStatsIn(UserDataCharacter& characterData, const StatHook& onCustomEquipItemUpdate) {
    const auto& baseStats = Tables().gameDataCharacter[characterData.id].stat;
    StatTable stats;
    for (const auto& stat : baseStats) stats[stat.kind.value()] += stat.value.value();

    ApplySlots(stats, characterData, onCustomEquipItemUpdate);

    for (const auto& stat : baseStats) {
        const auto upgrades = static_cast<float>(UpgradeCountFor(characterData, stat.kind.value()));
        // Comes after equipment, so a multiplying row scales the gear's share as well. A delta of
        // 0.25 with 2 upgrades gives a factor of 1.5, and no upgrades give 1.
        Apply(stats, stat.kind.value(), stat.operation.value(), stat.delta.value() * upgrades + 1);
    }

    // Must precede the attribute's own stat change, or Fire would still grant it in the rain. A
    // worn weapon sets the attribute anew at the next rebuild.
    if (IsQuenched(characterData.nowAttr)) characterData.nowAttr = Attr::None;
    ApplyAttribute(stats, characterData.nowAttr);
    characterData.stats = std::move(stats);
}

float FormulaCharacter::CalcEquipItemUpgrade(int /*grade*/, Nullable<int> upgradeId, EnumDataStat stat, float baseValue,
                                             int level) {
    if (level < 2 || !upgradeId) return baseValue;
    const auto& row = Tables().gameDataEqiupItemUpgrade[upgradeId];
    const auto up = std::ranges::find_if(row.upValues, [stat](const auto& entry) { return entry.kind == stat; });
    if (up == row.upValues.end()) return baseValue;

    // Level 1 is the unimproved piece, hence one step fewer than the level. With maxCount 10,
    // doubleLevel 2 and an up value of 3, level 5 takes four steps weighing 1, 1, 2 and 2, a sum
    // of 18.
    const int steps = std::min(level, row.maxCount.value()) - 1;
    float sum = 0;
    for (int step = 0; step < steps; ++step) sum += (step < row.doubleLevel.value() ? 1.0f : 2.0f) * up->value.value();
    return OperatiogValue(baseValue, up->operation.value(), sum);
}

int FormulaCharacter::CalcAttackSpeed(const UserDataCharacter& characterData) {
    if (characterData.cooltimeSpeed == 0) return 0;
    for (const auto& stat : Tables().gameDataCharacter[characterData.id].stat) {
        if (stat.kind != EnumDataStat::Speed) continue;
        // Divides the row's base Speed, not the computed stat: 3000 at a cooltimeSpeed of 1.5
        // shows 2000.
        return Nearest(static_cast<float>(stat.value.value()) / characterData.cooltimeSpeed);
    }
    throw Error("Character " + std::to_string(characterData.id) + " has no Speed");
}

float FormulaCharacter::GetAttackBounsForCharacterAttr(Attr characterAttr, Attr cardAttr) {
    return characterAttr == cardAttr ? Tables().gameDataAttr[characterAttr].cardBonus.value() : 1;
}

float FormulaCharacter::GetAttackBonusForWeather(Attr cardAttr, WeatherCategory weather) {
    for (const auto& entry : Tables().gameDataWeather[weather].attrBonus) {
        if (entry.attr == cardAttr) return entry.bonus.value();
    }
    return 1;
}

int FormulaCharacter::CalcDamageValue(const HitParties& parties, AttackInfo& attackInfo) {
    if (parties.attacker) {
        ApplyAttacker(parties.attacker->nowAttr, attackInfo);
        if (parties.eventAttrDamage) parties.eventAttrDamage(attackInfo);
    }
    // Set after the attacker's attribute and the hook have had their say, so the effect matches
    // the final attribute.
    attackInfo.hitEffectId = static_cast<int>(attackInfo.attackAttr);

    const auto& attr = Tables().gameDataAttr[attackInfo.attackAttr];
    const float defense = DefenseShare(parties.defender, attackInfo.cardDP);
    auto power = static_cast<float>(attackInfo.Power);
    if (attr.toleranceAttr == parties.defender.nowAttr) power *= kToleranceFactor;
    // Adds to the rate instead of multiplying it: a rate of 1 becomes 2, which counts as critical.
    if (attr.counterAttr == parties.defender.nowAttr) attackInfo.criticalRate += 1;
    if (parties.isDefenderBurning) power *= BurningFactor();

    // The power was copied above, so of this hook's changes only criticalRate still affects the
    // returned damage.
    if (parties.attacker && parties.eventDamage) parties.eventDamage(attackInfo);
    // Rounds down, unlike the stats. Power 100 at rate 2 against a defense of 250 removes 150; if
    // tolerated, 75.
    return static_cast<int>(std::floor((1 - defense) * (power * attackInfo.criticalRate)));
}

std::vector<std::shared_ptr<UserDataDropItem>> FormulaCharacter::GetDropItems(int dropId) {
    const auto& row = Tables().gameDataDrop[dropId];
    std::vector<std::shared_ptr<UserDataDropItem>> drops;
    const auto drop = [&drops](int id) {
        drops.push_back(std::make_shared<UserDataDropItem>(UserDataDropItem{.itemId = id}));
    };

    // Base ids drop every time and exactly as listed, without being resolved through a table.
    for (const int id : row.baseItemIds) drop(id);
    const std::vector<int> pool = PoolByRate(row.items);
    for (int pick = 0; pick < row.getSize.value() && !pool.empty(); ++pick) {
        const int id = ShuffeUtility::RandomValue(pool);
        // The draw is used up, so the result can hold fewer than getSize picks.
        if (!CanPick(id)) continue;
        // Item tables are resolved here, one level deep. Ids of equipment and stone tables stay in
        // the drop, in the form that GetDropEquipItem accepts.
        drop(IsItemDropId(id) ? GetItemDropToItemId(id) : id);
    }
    return drops;
}

int FormulaCharacter::GetItemDropToItemId(int itemDropId) {
    return PickByRate(Tables().gameDataItemDrop[itemDropId].items);
}

std::shared_ptr<UserDataEquipItem> FormulaCharacter::GetDropEquipItem(int dropId) {
    if (IsEquipItemDropId(dropId)) return RollEquipment(dropId);
    if (IsVornStoneDropId(dropId)) return RollStone(dropId);
    throw Error(std::to_string(dropId) + " is no drop table of equipment or relic stones");
}

int FormulaCharacter::RollEquipItemLevel() {
    const int roll = RollPercent();
    // The limits are cumulative: 69 gives level 1, 70 to 94 level 2, and 95 upward level 3.
    if (roll < 70) return 1;
    return roll < 95 ? 2 : 3;
}

EnumDataBattleAttr FormulaCharacter::RollEquipItemAttr() {
    const int roll = RollPercent();
    // Rolls of 91 to 93 give Fire, 94 to 96 Ice, and higher ones Lightning.
    if (roll < 91) return Attr::None;
    if (roll < 94) return Attr::Fire;
    return roll < 97 ? Attr::Ice : Attr::Lightning;
}

}  // namespace game
