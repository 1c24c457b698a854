#pragma once

#include <string>
#include <vector>

#include "game/gamedata/nullable.h"

// The rows that describe what a run can gather. A `name` or an `infomation` of a thing is a text key.

namespace game {

struct GameDataPrice {
    /// Coins.
    Nullable<int> buy;
    Nullable<int> sell;
    /// Hundredths of a diamond.
    Nullable<int> donation;
    FIELDS(buy, sell, donation)
};

/// An entry of a drop table. It is picked in proportion to `rate`.
struct GameDataWeightedId {
    Nullable<int> id;
    Nullable<int> rate;
    FIELDS(id, rate)
};

struct GameDataItem {
    struct _battleEffect {
        Nullable<int> id;
        Nullable<float> usingTime;
        /// The effect's strength, or the amount of experience, coins or copies.
        Nullable<float> value;
        FIELDS(id, usingTime, value)
    };

    using _price = GameDataPrice;

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataItemCatagory> catagory;
    Nullable<EnumDataItemKind> kind;
    Nullable<EnumDataBattleAttr> attr;
    std::vector<_battleEffect> battleEffect;
    _price price;
    std::string infomation;
    FIELDS(id, name, catagory, kind, attr, battleEffect, price, infomation)
};

/// Ids are below 10000.
struct GameDataEqiupItem {
    struct _stat {
        Nullable<EnumDataStat> kind;
        Nullable<EnumDataOperation> operation;
        Nullable<float> value;
        FIELDS(kind, operation, value)
    };

    using _price = GameDataPrice;

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataGrade> grade;
    /// The move set it gives its bearer.
    Nullable<int> weaponId;
    std::vector<EnumDataClass> job;
    Nullable<EnumDataEquipKind> kind;
    Nullable<int> attrTableId;
    std::vector<_stat> stat;
    Nullable<int> upgradeId;
    Nullable<int> optionId;
    _price price;
    std::string infomation;
    FIELDS(id, name, grade, weaponId, job, kind, attrTableId, stat, upgradeId, optionId, price, infomation)
};

struct GameDataEqiupAttrTable {
    struct _attrTable {
        Nullable<int> rate;
        Nullable<EnumDataBattleAttr> attr;
        FIELDS(rate, attr)
    };

    Nullable<int> id;
    std::string name;
    std::vector<_attrTable> attrTable;
    FIELDS(id, name, attrTable)
};

struct GameDataEqiupItemUpgrade {
    using _upValues = GameDataEqiupItem::_stat;

    Nullable<int> id;
    std::string name;
    /// The highest level that counts.
    Nullable<int> maxCount;
    /// From this step on, counted from 0, each adds twice its value.
    Nullable<int> doubleLevel;
    std::vector<_upValues> upValues;
    FIELDS(id, name, maxCount, doubleLevel, upValues)
};

struct GameDataEquipItemOption {
    Nullable<int> id;
    std::string name;
    std::vector<float> options;
    /// Formatted with `options`.
    std::string infomation;
    FIELDS(id, name, options, infomation)
};

/// A relic stone. Ids run from 10001 to 19999.
struct GameDataVornStone {
    struct _stat {
        /// A stat that it changes, or an attribute that its behaviour reacts to.
        StatOrAttr kind;
        Nullable<EnumDataOperation> operation;
        Nullable<float> value;
        FIELDS(kind, operation, value)
    };

    struct _battleEffect {
        Nullable<int> id;
        Nullable<float> usingTime;
        Nullable<float> applyValue;
        FIELDS(id, usingTime, applyValue)
    };

    using _price = GameDataPrice;

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataGrade> grade;
    /// A hero wears one stone of a group at most.
    Nullable<int> groupId;
    /// The chance that it fires, from 0 to 1.
    Nullable<float> useRate;
    _stat stat;
    _battleEffect battleEffect;
    std::vector<float> options;
    _price price;
    std::string infomation;
    FIELDS(id, name, grade, groupId, useRate, stat, battleEffect, options, price, infomation)
};

/// A table from which one id is picked.
struct GameDataPickTable {
    using _items = GameDataWeightedId;

    Nullable<int> id;
    std::string name;
    std::vector<_items> items;
    FIELDS(id, name, items)
};

/// Ids from 10001 to 19999.
using GameDataEquipItemDrop = GameDataPickTable;
/// Ids from 20001 to 29999.
using GameDataVornStoneDrop = GameDataPickTable;
/// Ids from 30001 to 39999.
using GameDataItemDrop = GameDataPickTable;

/// What a monster, a chest or a mission gives. A result is an item's id, or that of one of the three pick tables.
struct GameDataDrop {
    using _items = GameDataWeightedId;

    Nullable<int> id;
    std::string name;
    /// Always given.
    std::vector<int> baseItemIds;
    /// The number of picks from `items`.
    Nullable<int> getSize;
    Nullable<EnumDataDropItemMethod> itemMethod;
    Nullable<EnumDataSystemYesNo> isMultiDrop;
    std::vector<_items> items;
    FIELDS(id, name, baseItemIds, getSize, itemMethod, isMultiDrop, items)
};

struct GameDataChestBox {
    Nullable<int> id;
    std::string name;
    std::string shortname;
    Nullable<int> keyItemId;
    Nullable<int> dropId;
    Nullable<int> battleCharacterId;
    /// Whole diamonds. Without it the box is not for sale.
    Nullable<int> buyPoint;
    std::string information;
    FIELDS(id, name, shortname, keyItemId, dropId, battleCharacterId, buyPoint, information)
};

struct GameDataStore {
    struct _items {
        static constexpr int kEquipItemKind = 1;

        /// `kEquipItemKind` for equipment or a relic stone; anything else for a stack of `size` items.
        Nullable<int> kind;
        Nullable<int> id;
        Nullable<int> size;
        /// A percentage.
        Nullable<int> rate;
        FIELDS(kind, id, size, rate)
    };

    Nullable<int> id;
    std::string name;
    /// The most entries on offer.
    Nullable<int> size;
    std::vector<_items> items;
    FIELDS(id, name, size, items)
};

struct GameDataStoreGoods {
    struct _price {
        Nullable<EnumDataSystemMoney> kind;
        Nullable<int> value;
        std::string googleId;
        std::string appleId;
        FIELDS(kind, value, googleId, appleId)
    };

    struct _good {
        Nullable<int> id;
        std::vector<int> value;
        FIELDS(id, value)
    };

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataSystemYesNo> isPackage;
    Nullable<EnumDataSystemYesNo> isSale;
    _price price;
    _good good;
    std::string information;
    FIELDS(id, name, isPackage, isSale, price, good, information)
};

}  // namespace game
