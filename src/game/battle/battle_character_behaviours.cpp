/*
 * Hooks animation states up to battle characters. One behaviour copies its state's tags onto
 * registered listeners for as long as the state lasts, the other lands a single blow once the
 * state has played far enough.
 */
#include "game/battle/battle_character_behaviours.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "game/battle/battle_character.h"
#include "game/battle/formula_character.h"

namespace game {

REGISTER_TYPE(BattleCharacterAnimatorTag, StateBehaviour)
REGISTER_TYPE(AttackControl, StateBehaviour)

void BattleCharacterAnimatorTag::AddListener(Ref<BattleCharacter> character) {
    // A character registered twice would get every tag twice on entry.
    if (std::ranges::find(characters, character) == characters.end()) characters.push_back(character);
}

void BattleCharacterAnimatorTag::RemoveListener(Ref<BattleCharacter> character) {
    std::erase(characters, character);
}

void BattleCharacterAnimatorTag::OnStateEnter(Animator&, const StateInfo&) {
    for (const std::string& tag : tags) {
        for (const Ref<BattleCharacter> character : characters) character->AddAnimatorTag(tag);
    }
}

void BattleCharacterAnimatorTag::OnStateExit(Animator&, const StateInfo&) {
    for (const std::string& tag : tags) {
        for (const Ref<BattleCharacter> character : characters) character->RemoveAnimatorTag(tag);
    }
}

void AttackControl::OnStateEnter(Animator&, const StateInfo&) {
    // Re-arms the blow, so each entry into the state can strike once.
    isActive = false;
}

void AttackControl::OnStateUpdate(Animator& animator, const StateInfo& info) {
    // With 0.05, a two-second state strikes on the first update at or after 0.1 seconds; later
    // updates stop at isActive.
    if (isActive || info.normalizedTime < activeDamageTime) return;
    isActive = true;
    ActiveDamage(animator);
}

void AttackControl::ActiveDamage(Animator& animator) const {
    const Ref<BattleCharacter> attacker = animator.GetComponent<BattleCharacter>();
    const Ref<BattleCharacter> target = attacker->AttackTarget;
    if (!target) return;

    // The formula takes the defending stat from the card, and this blow has none.
    constexpr int kFullArmor = FormulaCharacter::kFullDefense;
    const int armor = ignoreDefense ? 0 : std::min(target->GetStatValue(EnumDataStat::Armor), kFullArmor);
    // Multiplies before dividing to keep integer precision. If kFullArmor were 100, attack 50,
    // multiplier 2 and armour 25 give 50 * 2 * 75 / 100 = 75.
    const int power =
        attacker->GetStatValue(EnumDataStat::Attack) * damageMultiplier * (kFullArmor - armor) / kFullArmor;
    target->Damage({.attacker = attacker, .Power = power, .reactionId = reactionID, .deadId = 1, .useHitEffect = true});
}

}  // namespace game
