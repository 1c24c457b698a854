#pragma once

#include "game/core/mono_singleton.h"

// Managers that hold nothing. Battles are run by `DungeonManager`, asset tables by `GameDataManager`, and popups find
// each other by name.

namespace game {

class BattleManager : public MonoSingleton<BattleManager> {};
class AssetDataManager : public MonoSingleton<AssetDataManager> {};
class UIPopupManager : public MonoSingleton<UIPopupManager> {};

}  // namespace game
