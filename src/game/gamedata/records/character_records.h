#pragma once

#include <string>
#include <vector>

#include "game/gamedata/nullable.h"

// The rows that describe who fights and how. A `name` or an `infomation` is a text key.

namespace game {

/// A hero (ids below 100), a monster, or the character that stands for a chest box.
struct GameDataCharacter {
    struct _stat {
        Nullable<EnumDataStat> kind;
        /// Entries of one kind add up.
        Nullable<int> value;
        /// How `delta` times the number of upgrades, plus 1, is applied to the stat.
        Nullable<EnumDataOperation> operation;
        Nullable<float> delta;
        FIELDS(kind, value, operation, delta)
    };

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataClass> job;
    Nullable<EnumDataCharacterKind> kind;
    Nullable<EnumDataMOS> mos;
    std::vector<_stat> stat;
    /// Milliseconds of its gauge that a monster starts with.
    Nullable<int> aggressive;
    /// The first one is drawn first.
    std::vector<int> startCards;
    /// What a hero can gain after a won battle.
    std::vector<int> getCards;
    Nullable<int> baseEquipItem;
    Nullable<int> slot;
    FIELDS(id, name, job, kind, mos, stat, aggressive, startCards, getCards, baseEquipItem, slot)
};

/// A row of one of the numbered character tables, which are also read as `GameDataCharacter`.
struct GameDataNumberedCharacter {
    using _stat = GameDataCharacter::_stat;

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataClass> job;
    Nullable<EnumDataCharacterKind> kind;
    Nullable<EnumDataMOS> mos;
    std::vector<_stat> stat;
    Nullable<int> aggressive;
    std::vector<int> startCards;
    Nullable<int> getCards;
    Nullable<int> baseEquipItem;
    Nullable<int> slot;
    FIELDS(id, name, job, kind, mos, stat, aggressive, startCards, getCards, baseEquipItem, slot)
};

using GameDataCharacter1 = GameDataNumberedCharacter;
using GameDataCharacter2 = GameDataNumberedCharacter;
using GameDataCharacter3 = GameDataNumberedCharacter;
using GameDataCharacter4 = GameDataNumberedCharacter;
using GameDataCharacter5 = GameDataNumberedCharacter;

/// Only row 1 counts: the next level takes a hero's level times `baseValue`.
struct GameDataCharacterLevel {
    struct _nextExp {
        Nullable<int> baseValue;
        Nullable<int> delta;
        FIELDS(baseValue, delta)
    };

    Nullable<int> id;
    _nextExp nextExp;
    FIELDS(id, nextExp)
};

struct GameDataCharacterUpgrade {
    Nullable<EnumDataCharacterUpgradeKind> id;
    std::string name;
    Nullable<EnumDataCharacterUpgradeMethod> method;
    Nullable<int> startSize;
    /// How often one hero can take it.
    Nullable<int> maxCount;
    FIELDS(id, name, method, startSize, maxCount)
};

struct GameDataCharacterSlot {
    Nullable<int> id;
    std::string name;
    std::vector<EnumDataEquipKind> slots;
    FIELDS(id, name, slots)
};

struct GameDataCharacterSlotInfo {
    Nullable<int> id;
    Nullable<int> tooltip;
    FIELDS(id, tooltip)
};

struct GameDataCard {
    struct _target {
        /// Relative to the card's owner.
        Nullable<EnumDataTargetTeam> team;
        Nullable<EnumDataTargetMethod> method;
        /// `None` reaches both ground and sky.
        Nullable<EnumDataMOS> mos;
        FIELDS(team, method, mos)
    };

    /// One hit: its power is `value` times the attacker's `useStat`.
    struct _data {
        Nullable<EnumDataStat> useStat;
        Nullable<float> value;
        FIELDS(useStat, value)
    };

    struct _battleEffect {
        Nullable<int> id;
        /// From 0 to 1.
        Nullable<float> rate;
        /// Seconds; 0 has no limit.
        Nullable<float> usingTime;
        Nullable<float> value;
        FIELDS(id, rate, usingTime, value)
    };

    Nullable<int> id;
    std::string name;
    /// The AP it costs.
    Nullable<int> tiar;
    /// The copies it brings into a deck.
    Nullable<int> count;
    Nullable<EnumDataBattleAttr> attr;
    _target target;
    std::vector<_data> data;
    /// The defender's stat that lessens its damage.
    Nullable<EnumDataStat> defenseStat;
    std::vector<_battleEffect> battleEffect;
    std::string infomation;
    FIELDS(id, name, tiar, count, attr, target, data, defenseStat, battleEffect, infomation)
};

struct GameDataBattleEffect {
    struct _stat {
        StatOrAttr kind;
        Nullable<EnumDataOperation> operation;
        /// When present, it is combined by `operation` with the strength that the effect is applied with.
        Nullable<float> applyValue;
        FIELDS(kind, operation, applyValue)
    };

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataBattleEffectType> effectType;
    Nullable<EnumDataBattleEffectMethod> effectMethod;
    std::vector<_stat> stat;
    FIELDS(id, name, effectType, effectMethod, stat)
};

struct GameDataAttr {
    using _stat = GameDataBattleEffect::_stat;

    Nullable<EnumDataBattleAttr> id;
    std::string name;
    /// A defender of this attribute takes half.
    Nullable<EnumDataBattleAttr> toleranceAttr;
    /// A defender of this attribute takes a critical hit.
    Nullable<EnumDataBattleAttr> counterAttr;
    /// The factor for a card of its user's own attribute.
    Nullable<float> cardBonus;
    Nullable<float> night;
    /// What having the attribute does to a character.
    _stat stat;
    Nullable<int> attrEffect;
    Nullable<float> getWeaponRate;
    std::string information;
    FIELDS(id, name, toleranceAttr, counterAttr, cardBonus, night, stat, attrEffect, getWeaponRate, information)
};

struct GameDataStat {
    Nullable<EnumDataStat> id;
    std::string key;
    /// A stored value is shown divided by this.
    Nullable<int> baseValue;
    Nullable<int> gaugeMax;
    FIELDS(id, key, baseValue, gaugeMax)
};

}  // namespace game
