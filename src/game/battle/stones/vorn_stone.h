#pragma once

#include "game/battle/attack_info.h"
#include "game/core/engine.h"

namespace game {

class Card;
struct GameDataVornStone;

/// A worn relic stone. Its stat is part of the wearer's stat table; a kind adds reactions to the events of a battle.
class VornStone : public Component {
public:
    void Equip(Ref<BattleCharacter> owner, int stoneId);
    /// Returns it to the pool.
    void Unequip();
    /// Rolls the stone's chance.
    virtual bool CheckUse();

    /// The wearer's gauge has filled.
    virtual void EventChargeAP() {}
    /// Both while a hit of the wearer's is worked out: once its attribute is settled, and last.
    virtual void EventAttrDamage(AttackInfo& /*attackInfo*/) {}
    virtual void EventDamage(AttackInfo& /*attackInfo*/) {}
    /// A hit of the wearer's has left its target alive.
    virtual void EventHitAttrBattleEffect(Ref<BattleCharacter> /*targetCharacter*/) {}
    virtual void EventAbsorptionHP(int /*damage*/) {}
    /// A card has been created for the wearer.
    virtual void EventCard(Ref<Card> /*card*/) {}
    /// A card starts and ends during the wearer's turn.
    virtual void EventUseCard(const GameDataCard& /*cardDP*/) {}
    virtual void EventUseEndCard(const GameDataCard& /*cardDP*/) {}
    virtual void EventChangeHP() {}

    Ref<BattleCharacter> ownerCharacter;
    const GameDataVornStone* stoneGameData = nullptr;
    int vornStoneId = 0;

protected:
    virtual void OnEquip() {}
    virtual void OnUnequip() {}
};

}  // namespace game
