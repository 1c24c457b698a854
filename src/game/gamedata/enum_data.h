/*
 * Declares the numbered enumerations by which table rows and saved data name their kinds, stats,
 * attributes and grades. A name without a number takes the one before it plus one, so a name put
 * in the middle of a list shifts those after it, while one added at the end shifts nothing. In the
 * battle attributes, for instance, None is 1000, which makes Physics 1001 and Magic 1002.
 */
#pragma once

#include "engine/base/enum.h"

// Table files and saves hold these numbers. Never change one.

namespace game {

// The numbers jump from 2 to 1001, so they can't serve as array indexes. Many lists below start at
// 1, which leaves 0 free: GetEquipItemStatString relies on that when it passes 0 for an item
// without a grade.
ENUM(EnumDataSystemMoney, Gold = 1, Diamond = 2, ChestBox = 1001, Cash = 1002)
ENUM(EnumDataFarmingItemType, Single = 1, Package)
ENUM(EnumDataGrade, Common = 1, Rare, Epic, Legend, Myth, Genesis)
ENUM(EnumDataSystemYesNo, No, Yes)
ENUM(EnumDataOperation, Sum, Mult, Overlap, Div)
ENUM(EnumDataClass, Warrior = 1, Knight, Archor, Rogue, Sorcerer, Bishop)
ENUM(EnumDataCharacterKind, Human = 1, Animal, Plant, Insect, Undead, Shellfish)
ENUM(EnumDataStat, Hp = 1, Attack, Armor, Magic, Resistance, Evel, Speed, ArmorRate, AP)
ENUM(EnumDataBattleAttr, None = 1000, Physics, Magic, Fire, Ice, Lightning, Divinity)
ENUM(EnumDataTargetTeam, MyTeam = 1, EnemyTeam, All, Self)
ENUM(EnumDataTargetMethod, Line = 1, Free, All, Random, Dead)
ENUM(EnumDataEquipKind, Weapon = 1, Shield, Necklace, Ring, Rune)
ENUM(EnumDataBattleSpotMethod, Start = 1, Battle, Village, Chest, Store, Rest)
ENUM(EnumDataItemCatagory, DropEquipItem = 1, GetNow, Inventory)
ENUM(EnumDataItemKind, None = 1, StatChange, Coin, Exp, AP, RuneUpgrade, BattleEffect, EquipUpgrade, StoneChange,
     CardCountUp, Rest)
ENUM(EnumDataBattleEffectMethod, Reduplication = 1, Renew, OnlyOne)
ENUM(EnumDataBattleEffectType, Heal = 1, Buff, Debuff, Sleep, Freeze, CounterAttack, AttrEffect, Event, Restore,
     NonTargeting)
ENUM(EnumDataCharacterUpgradeKind, Stat = 1, Toughness, Attack, Speed)
ENUM(EnumDataDropItemMethod, Item = 1, Character)
ENUM(EnumDataCharacterUpgradeMethod, Auto = 1, Select)
ENUM(EnumDataMOS, None, Ground, Sky)
ENUM(EnumDataNaviMenuKind, Move = 1, OpenChest, Rest, Store, Battle, Donation)
ENUM(EnumDataShowSituation, Day = 1, Night, Rain, Fog)
ENUM(EnumDataDialogMenuValue, Close = -1, Store = 10001, Find = 10002)
ENUM(EnumDataDungeonKind, Forest = 1, Fire, Snow, Bitch, Dark)
ENUM(EnumDataEnemyKind, Normal = 201, MiddleBoss, Boss)
ENUM(EnumDataStoryTimming, BattleBefore = 1, BattleAfter)
ENUM(EnumDataStoryType, Dialog = 1, Event)
ENUM(EnumDataMissionKind, NotUseCard = 1, AttrCritical, OneTurnKill, FirstLeaderKill, OneTurnMultiKill, ElectricWave,
     ChangeAttrToAll, HitToAll)
ENUM(EnumDataAchiKind, GetCard = 1, MissionClear, Ace, GetAllEquipitems, EquipItemUpgrade, EquipOptionAndWin,
     AttrAndWin, PerfectWin, DevilWeapon)

ENUM(WeatherCategory, ClearSky, Cloud, Fog, Rain, Snow)

}  // namespace game
