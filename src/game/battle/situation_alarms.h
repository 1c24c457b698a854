#pragma once

#include "game/battle/attack_info.h"

namespace game {

struct GameDataBattleEffect;

/// The notices that teach attributes and weather as the player meets them in battle.
class SituationAlarms {
public:
    /// After a card's hit has been worked out.
    static void ExplainHit(const AttackInfo& hit, const BattleCharacter& defender);
    static void AttrChanged(const GameDataBattleEffect& effect, EnumDataBattleAttr attr);
    static void FireDoused();
};

}  // namespace game
