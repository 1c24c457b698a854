#pragma once

#include <string>
#include <vector>

#include "engine/animation/state_behaviour.h"
#include "game/core/engine.h"

// What runs with the animation states of a battle character.

namespace game {

class BattleCharacter;

/// Tells its listeners when its state is entered and left.
class BattleCharacterAnimatorTag : public StateBehaviour {
public:
    void AddListener(Ref<BattleCharacter> character);
    void RemoveListener(Ref<BattleCharacter> character);
    void OnStateEnter(Animator& animator, const StateInfo& info) override;
    void OnStateExit(Animator& animator, const StateInfo& info) override;

    std::vector<std::string> tags{"CustomAction"};
    FIELDS(tags)

private:
    std::vector<Ref<BattleCharacter>> characters;
};

/// Strikes the character's `AttackTarget` at a fixed moment of its state: a plain blow that belongs to no card.
class AttackControl : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const StateInfo& info) override;
    void OnStateUpdate(Animator& animator, const StateInfo& info) override;
    void ActiveDamage(Animator& animator) const;

    /// A share of the state's length.
    float activeDamageTime = 0.05f;
    /// Times the attacker's attack.
    int damageMultiplier = 1;
    int reactionID = 1;
    bool ignoreDefense = false;
    FIELDS(activeDamageTime, damageMultiplier, reactionID, ignoreDefense)

private:
    bool isActive = false;
};

}  // namespace game
