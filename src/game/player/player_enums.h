#pragma once

#include "engine/base/enum.h"

// The enumerations whose numbers are stored in the save file. Never renumber them.
namespace game {

ENUM(BattleTeam, My = 1, Enemy)

ENUM(TutorialCode, CheckFirstBattle, CheckFirstDungeon, CheckFirstReviewRequest = 3)

ENUM(ControlGuideKind, FirstEquipWeapon, FirstTurn, FirstGetAPItem, FirstGetEXPItem, FirstEquipStone, FirstSubDungeon)

/// The states of the dungeon controller, which knows this type as `DungeonManager::State`.
ENUM(DungeonState, Init, Title, Cinematic, CinematicCanceling, EnteredDungen, Moving, MoveEnding, FirstAttackTurn,
     Battle, Turn, TurnChanging, UsingCard, GetCard, Acting, CounterAttack, Event, Clearing, Clear, FarmingItem, Popup,
     MenuSelect, Search, Rest, CharacterView, LittleHumanView, Dialog, ControlGuide, Ending)

}  // namespace game
