/*
 * Scores what a hero could do, so that cards and gear can be compared by number. LegalMoves sends
 * the hand through AddMoves, which asks the dungeon for targets, has Worth price the card on them
 * and divides by its AP. Worth takes damage from ExpectedDamage and adds EffectWorth for heals,
 * revivals and status effects. DeckWorth and GearWorth stand apart from this path and judge from
 * table rows and the hero's stats. Targets, HP and weather are read at the moment of the call, so
 * the moves should be computed again once the battle has changed.
 */
#include "pilot/tactics.h"

#include <algorithm>

#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/formula_character.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace pilot {
namespace {

using Characters = DungeonManager::Characters;
using EffectType = EnumDataBattleEffectType;

/// A status effect, as a share of one plain blow.
constexpr float kEffectWorth = 0.9f;
// The part above 1 is what counts: a kill earns the enemy's remaining HP plus 0.6 of the hero's
// Attack.
constexpr float kKillBonus = 1.6f;
constexpr float kReviveWorth = 6;
// A share of full HP. At 0.7 or above a heal scores 0, whatever its size.
constexpr float kHealBelow = 0.7f;

float Stat(const BattleCharacter& character, EnumDataStat stat) {
    return static_cast<float>(character.GetStatValue(stat));
}

// A hit that lacks a value or a stat adds nothing. With Attack 100, hits of 0.8 and 1.2 give 200.
float Power(const BattleCharacter& hero, const GameDataCard& card) {
    float power = 0;
    for (const GameDataCard::_data& hit : card.data)
        power += hit.value.value_or(0) * (hit.useStat ? Stat(hero, hit.useStat) : 0);
    return power;
}

// Power 300 with a weather bonus of 1 doubles to 600 against the countered attribute, and a
// defence stat of 250 then takes off a quarter, leaving 450. A defence of 1000 or more brings the
// damage to 0, never below.
float ExpectedDamage(const BattleCharacter& hero, const GameDataCard& card, const BattleCharacter& enemy) {
    const EnumDataBattleAttr attr = card.attr.value_or(EnumDataBattleAttr::None);
    const GameDataAttr& row = GameDataManager::GetData().gameDataAttr[attr];
    float damage = Power(hero, card) *
                   FormulaCharacter::GetAttackBonusForWeather(attr, WeatherManager::Instance().nowWeatherCategory);
    if (row.counterAttr == enemy.characterUserData->nowAttr) damage *= 2;
    if (row.toleranceAttr == enemy.characterUserData->nowAttr) damage /= 2;
    return card.defenseStat ? damage * (1 - std::min(1.0f, Stat(enemy, card.defenseStat) / 1000)) : damage;
}

float EffectWorth(const BattleCharacter& hero, const GameDataCard& card, const GameDataCard::_battleEffect& effect,
                  const BattleCharacter& target) {
    const float blow = Stat(hero, EnumDataStat::Attack);
    const EffectType type = GameDataManager::GetData().gameDataBattleEffect[effect.id].effectType;
    if (type == EffectType::Restore) return target.IsDead() ? kReviveWorth * blow : 0;
    if (type == EffectType::Heal) {
        // A heal may be stated by the card's hits or by the effect's own value; the larger one
        // counts.
        const float amount = std::max(Power(hero, card), effect.value.value_or(0));
        const auto missing = static_cast<float>(target.MaxHP() - target.HP());
        // Healing beyond the missing HP earns nothing, and a lower HP rate raises the price. A
        // heal of 300 at rate 0.4, with 600 HP missing, scores 300 * 1.6 = 480.
        return target.HPRate() < kHealBelow ? std::min(amount, missing) * (2 - target.HPRate()) : 0;
    }
    // An effect that the target already has scores 0, so repeating it is not rewarded. A missing
    // rate counts as 1.
    return target.FindBattleEffect(effect.id) ? 0 : kEffectWorth * blow * effect.rate.value_or(1);
}

float Worth(const BattleCharacter& hero, const GameDataCard& card, const BattleCharacter& target) {
    float worth = 0;
    // Other targets start from 0 and gain through effects alone. With Attack 100 and an enemy at
    // 200 HP, damage 100 scores 100 * 1.2 = 120, while damage 250 scores 200 + 60 = 260, so
    // overkill adds nothing.
    if (target.IsEnemy()) {
        const float damage = ExpectedDamage(hero, card, target);
        const auto hp = static_cast<float>(target.HP());
        // The nearer a blow brings an enemy to its end, the sooner that one stops striking back.
        worth =
            damage >= hp ? hp + Stat(hero, EnumDataStat::Attack) * (kKillBonus - 1) : damage * (1 + 0.4f * damage / hp);
        // Effects on an enemy that this blow finishes are not counted.
        if (damage >= hp) return worth;
    }
    for (const GameDataCard::_battleEffect& effect : card.battleEffect) {
        // EffectWorth uses the id as a table key, so entries without one must be skipped here.
        if (effect.id) worth += EffectWorth(hero, card, effect, target);
    }
    return worth;
}

void AddMoves(Ref<BattleCharacter> hero, Ref<Card> card, std::vector<Move>& moves) {
    const bool isHostile = card->targetTeam != EnumDataTargetTeam::MyTeam;
    // No answer at all makes the hero the single target. An answer with an empty list stays empty
    // and yields no move.
    const Characters targets =
        DungeonManager::Instance()
            .GetBattleCharacters(card->targetTeam, card->targetMethod, card->targetMos, isHostile)
            .value_or(Characters{hero});
    const auto worthOn = [&](Ref<BattleCharacter> target) {
        return Worth(*hero, *card->cardDP, *target) / static_cast<float>(card->spendAP());
    };
    // These cards are aimed: each target becomes a move of its own. The others end up as a single
    // move with a null target.
    if (!card->IsDragable()) {
        for (const Ref<BattleCharacter> target : targets) moves.push_back({card, target, worthOn(target)});
        return;
    }
    // Must precede the average below, which divides by the number of targets.
    if (targets.empty()) return;
    float total = 0;
    for (const Ref<BattleCharacter> target : targets) total += worthOn(target);
    const bool hitsOne = card->targetMethod == EnumDataTargetMethod::Random;
    // Targets worth 60, 90 and 30 make a random card worth their average, 60, and a card that hits
    // them all worth 180.
    moves.push_back({card, nullptr, hitsOne ? total / static_cast<float>(targets.size()) : total});
}

}  // namespace

// Moves come in hand order, not sorted by worth, and a card may add several or none.
std::vector<Move> LegalMoves(Ref<BattleCharacter> hero) {
    std::vector<Move> moves;
    for (const Ref<Card> card : hero->hasCards) AddMoves(hero, card, moves);
    return moves;
}

// There is no target yet, so this counts in plain blows instead of HP. A card of 1.5 blows and one
// effect that reaches all, with tiar 2, gives (1.5 + 0.9) * 2.2 / 2 = 2.64.
float DeckWorth(const BattleCharacter& hero, const GameDataCard& card) {
    constexpr float kUsualCrowd = 2.2f;
    const auto effects =
        std::ranges::count_if(card.battleEffect, [](const auto& effect) { return effect.id.has_value(); });
    const float each =
        Power(hero, card) / Stat(hero, EnumDataStat::Attack) + kEffectWorth * static_cast<float>(effects);
    const bool reachesAll =
        card.target.method == EnumDataTargetMethod::All && card.target.team != EnumDataTargetTeam::Self;
    // The floor of 1 keeps a card with tiar 0 from dividing by zero. The field itself has to be
    // set.
    return each * (reachesAll ? kUsualCrowd : 1) / static_cast<float>(std::max(1, card.tiar.value()));
}

float GearWorth(const BattleCharacter& hero, const UserDataEquipItem& gear) {
    const GameDataEqiupItem& row = GameDataManager::GetData().gameDataEqiupItem[gear.id];
    if (std::ranges::count(row.job, static_cast<EnumDataClass>(hero.ID())) == 0) return 0;

    std::map<EnumDataStat, float> stats;
    // Starts from the hero's table row, not from GetStatValue as the battle scores do.
    for (const auto& entry : hero.characterGameData->stat) stats[entry.kind] += static_cast<float>(entry.value);
    for (const auto& entry : row.stat) {
        const float value =
            FormulaCharacter::CalcEquipItemUpgrade(0, row.upgradeId.value_or(0), entry.kind, entry.value, gear.level);
        // Entries apply in row order to the running value, so their order can matter when
        // operations differ.
        stats[entry.kind] = FormulaCharacter::OperatiogValue(stats[entry.kind], entry.operation, value);
    }
    return stats[EnumDataStat::Attack] * std::sqrt(stats[EnumDataStat::Hp]) / stats[EnumDataStat::Speed];
}

}  // namespace pilot
