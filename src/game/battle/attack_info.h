#pragma once

#include "engine/base/ref.h"
#include "game/gamedata/enum_data.h"

namespace game {

class BattleCharacter;
struct GameDataCard;

/// The description of one hit.
struct AttackInfo {
    /// Empty for damage without a source.
    engine::Ref<BattleCharacter> attacker;
    const GameDataCard* cardDP = nullptr;
    EnumDataBattleAttr attackAttr = EnumDataBattleAttr::Physics;
    /// The raw power, before defence.
    int Power = 0;
    /// A multiplier; 2 or more counts as a critical hit.
    float criticalRate = 1;
    int reactionId = 0;
    /// The death animation and voice; 0 for none.
    int deadId = 0;
    bool useHitEffect = false;
    bool useCameraShake = false;
    int hitEffectId = 0;
};

}  // namespace game
