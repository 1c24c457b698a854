#pragma once

#include <string>
#include <vector>

#include "game/gamedata/nullable.h"

// The rows that lay out a run and what is said on the way.

namespace game {

/// The hours that the sky shows by day and by night.
struct GameDataDayLightHour {
    Nullable<int> day;
    Nullable<int> night;
    FIELDS(day, night)
};

/// One stage of a run, which walks them all in table order.
struct GameDataDungeon {
    struct _specialSpotData {
        Nullable<EnumDataBattleSpotMethod> method;
        /// It comes after this many of the dungeon's battles, both ends included.
        Nullable<int> startIndex;
        Nullable<int> endIndex;
        /// For a chest spot the fewest and the most boxes, then the candidates; for a store its id.
        std::vector<int> customDatas;
        FIELDS(method, startIndex, endIndex, customDatas)
    };

    using _dayLightHour = GameDataDayLightHour;

    Nullable<int> id;
    std::string name;
    Nullable<EnumDataDungeonKind> kind;
    _dayLightHour dayLightHour;
    /// One battle from each.
    std::vector<int> spotGroupIds;
    /// The chance of a portal after a battle, in percent.
    Nullable<int> showSubDungeon;
    std::vector<_specialSpotData> specialSpotData;
    FIELDS(id, name, kind, dayLightHour, spotGroupIds, showSubDungeon, specialSpotData)
};

/// What lies behind a portal.
struct GameDataDungeonSub {
    struct _specialSpotData {
        Nullable<EnumDataBattleSpotMethod> method;
        std::vector<int> customDatas;
        FIELDS(method, customDatas)
    };

    using _dayLightHour = GameDataDayLightHour;

    Nullable<EnumDataDungeonKind> id;
    std::string name;
    _dayLightHour dayLightHour;
    /// Of the equipment found there.
    Nullable<EnumDataBattleAttr> attr;
    Nullable<int> spotGroupId;
    /// The rare alternative to its battle.
    _specialSpotData specialSpotData;
    std::string information;
    std::string penalty;
    std::string bonus;
    FIELDS(id, name, dayLightHour, attr, spotGroupId, specialSpotData, information, penalty, bonus)
};

struct GameDataBattleSpotGroup {
    struct _battleSpots {
        Nullable<int> id;
        Nullable<int> roomId;
        /// The dungeon levels at which a portal leads here, without the last.
        Nullable<int> minBattleLevel;
        Nullable<int> maxBattleLevel;
        FIELDS(id, roomId, minBattleLevel, maxBattleLevel)
    };

    Nullable<int> id;
    std::string name;
    std::vector<_battleSpots> battleSpots;
    FIELDS(id, name, battleSpots)
};

struct GameDataBattleSpot {
    struct _bgm {
        Nullable<int> moveId;
        Nullable<int> battleId;
        Nullable<int> placeId;
        FIELDS(moveId, battleId, placeId)
    };

    struct _monsters {
        /// A `GameDataMonsterGroup`.
        Nullable<int> id;
        /// Which of its entries; -1 picks one for the time of day.
        Nullable<int> useIndex;
        Nullable<int> addLevel;
        /// 0 is the back line and 1 the front; -1 picks either.
        Nullable<int> line;
        FIELDS(id, useIndex, addLevel, line)
    };

    struct _position {
        Nullable<float> cameraOffsetY;
        /// Between neighbouring enemies.
        Nullable<float> space;
        FIELDS(cameraOffsetY, space)
    };

    struct _story {
        Nullable<EnumDataStoryTimming> timming;
        Nullable<int> id;
        FIELDS(timming, id)
    };

    Nullable<int> id;
    /// Shown as it stands.
    std::string name;
    Nullable<EnumDataBattleSpotMethod> method;
    Nullable<EnumDataEnemyKind> enemyKind;
    _bgm bgm;
    std::vector<_monsters> monsters;
    _position position;
    /// A first entry without a timing means no story.
    std::vector<_story> story;
    std::vector<EnumDataNaviMenuKind> startNaviMenus;
    FIELDS(id, name, method, enemyKind, bgm, monsters, position, story, startNaviMenus)
};

struct GameDataMonsterGroup {
    struct _group {
        Nullable<EnumDataShowSituation> situation;
        /// A `GameDataCharacter`.
        Nullable<int> id;
        Nullable<float> scale;
        Nullable<EnumDataBattleAttr> attr;
        Nullable<int> dropId;
        FIELDS(situation, id, scale, attr, dropId)
    };

    Nullable<int> id;
    std::string name;
    std::vector<_group> group;
    FIELDS(id, name, group)
};

struct GameDataSearchSpot {
    Nullable<int> id;
    std::string name;
    /// Rows of `GameDataSearchDrop`, tried in order.
    std::vector<int> dropIds;
    FIELDS(id, name, dropIds)
};

/// A find. A condition that is left out always holds.
struct GameDataSearchDrop {
    Nullable<int> id;
    std::string name;
    Nullable<float> rate;
    Nullable<int> characterId;
    /// From the first hour up to, but not including, the second.
    std::vector<int> hour;
    std::vector<WeatherCategory> weather;
    /// A pick table of equipment or of relic stones.
    Nullable<int> dropId;
    FIELDS(id, name, rate, characterId, hour, weather, dropId)
};

struct GameDataStory {
    struct _dialogs {
        Nullable<EnumDataStoryType> type;
        /// Of an event: 1 hides the spot's enemies.
        Nullable<int> code;
        Nullable<int> characterId;
        /// A text key.
        std::string text;
        FIELDS(type, code, characterId, text)
    };

    Nullable<int> id;
    std::string key;
    std::vector<_dialogs> dialogs;
    FIELDS(id, key, dialogs)
};

/// What a little human says. Its texts are shown as they stand.
struct GameDataDialog {
    struct _menus {
        std::string title;
        /// A key of the menu button's colour table.
        std::string color;
        DialogMenuValue value;
        FIELDS(title, color, value)
    };

    Nullable<int> id;
    std::string key;
    std::string dialog;
    std::vector<_menus> menus;
    FIELDS(id, key, dialog, menus)
};

using GameDataLittleHumanDialog = GameDataDialog;

/// Its name and job are shown as they stand.
struct GameDataLittleHuman {
    Nullable<int> id;
    std::string name;
    std::string job;
    Nullable<int> dialogId;
    std::vector<int> customDatas;
    FIELDS(id, name, job, dialogId, customDatas)
};

struct GameDataNaviMenu {
    Nullable<EnumDataNaviMenuKind> id;
    std::string key;
    std::string information;
    FIELDS(id, key, information)
};

struct GameDataHelpPopup {
    Nullable<int> id;
    std::string title;
    FIELDS(id, title)
};

struct GameDataSituationAlram {
    Nullable<int> id;
    std::string title;
    Nullable<EnumDataSystemYesNo> repeat;
    std::string message;
    Nullable<int> linkedPopupId;
    FIELDS(id, title, repeat, message, linkedPopupId)
};

struct GameDataWeather {
    struct _attrBonus {
        Nullable<EnumDataBattleAttr> attr;
        /// The factor for cards of that attribute.
        Nullable<float> bonus;
        FIELDS(attr, bonus)
    };

    Nullable<WeatherCategory> id;
    std::string key;
    std::vector<_attrBonus> attrBonus;
    FIELDS(id, key, attrBonus)
};

}  // namespace game
