#pragma once

#include "game/battle/attack_info.h"
#include "game/core/engine.h"
#include "game/player/user_data_character.h"

namespace game {

struct GameDataEquipItemOption;

/// The special property of a held weapon.
class EquipItemOption : public Component {
public:
    virtual Ref<EquipItemOption> Setting(Ref<BattleCharacter> owner, int optionId);
    /// Returns it to the pool.
    virtual void Unset();

    /// After each piece of equipment has added its stats.
    virtual void EventStatUpdate(StatTable& /*table*/) {}
    /// Last, while a hit of the owner's is worked out.
    virtual void EventDamage(AttackInfo& /*attackInfo*/, Ref<BattleCharacter> /*defender*/) {}
    /// The owner has killed, or been killed.
    virtual void EventDead(const AttackInfo& /*attackInfo*/, Ref<BattleCharacter> /*defender*/) {}

    Ref<BattleCharacter> ownerCharacter;
    const GameDataEquipItemOption* gameData = nullptr;
};

}  // namespace game
