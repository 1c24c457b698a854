// What a card does to the battle: hits, status effects, and its own end.

#include "engine/animation/animator.h"
#include "game/battle/actions/battle_action.h"
#include "game/battle/actions/card_fsm.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

// The entry's value is a factor on the stat it names: 1.5 on a stat of 200 gives 300.
float ScaledByStat(const GameDataCard::_data& entry, Ref<BattleCharacter> character) {
    return entry.value.value() * static_cast<float>(character->GetStatValue(entry.useStat));
}

// Gives the target one effect entry, subject to its chance. An empty target or an entry without an
// id is passed over, so callers need not test for either. A given strength replaces the entry's
// own value, even when it is 0, because the test is for presence; the duration still comes from
// the entry.
void RollEffect(const GameDataCard::_battleEffect& entry, Ref<BattleCharacter> target,
                std::optional<float> strength = {}) {
    if (!target || !entry.id.has_value()) return;
    const float rate = entry.rate;
    // With a rate of 0.3, a draw of 0.25 lets the effect through and a draw of 0.6 stops it. A
    // rate of exactly 1 skips the draw, so it cannot fail and uses up no random number.
    if (rate != 1 && rate < App().GetRandom().Value()) return;
    target->AddBattleEffect(entry.id, entry.usingTime, strength ? *strength : entry.value.value());
}

}  // namespace

// Strikes the target once with a hit built from the card's row and this action's settings. Several
// of these with different attackIndex values let one card deal hits of different power.
class PMCASingleAttack : public BattleAction {
public:
    CharacterVar owner{"owner"};
    CharacterVar target{"target"};
    /// Picks the hit's power from the card's `data`, and perhaps its attribute from the card's `battleEffect`.
    int attackIndex = 0;
    bool multiAttackTrigger = false;
    int reactionId = 0;
    int deadMotionId = 0;
    bool useHitEffect = true;
    bool useCameraShake = false;
    FIELDS(owner, target, attackIndex, multiAttackTrigger, reactionId, deadMotionId, useHitEffect, useCameraShake)

private:
    void OnEnter() override {
        if (const auto defender = Get(target)) defender->Damage(DescribeHit());
        // This runs even when the target is gone, so an animation that waits for the trigger is
        // not left hanging. The owner must be filled whenever the flag is on.
        if (multiAttackTrigger) Get(owner)->animator->SetTrigger("MultiAttackTrigger");
        Finish();
    }

    // The hit keeps a pointer to the card's row, not a copy. Power loses its fraction in the cast:
    // a value of 1.25 on a stat of 150 is 187.5 and hits with 187. An attackIndex beyond the
    // card's data throws.
    AttackInfo DescribeHit() const {
        const GameDataCard& card = CardRow();
        const EnumDataBattleAttr attr = HitAttr(card);
        return {.attacker = Get(owner),
                .cardDP = &card,
                .attackAttr = attr,
                .Power = static_cast<int>(ScaledByStat(card.data.at(attackIndex), Get(owner))),
                .reactionId = reactionId,
                .deadId = deadMotionId,
                .useHitEffect = useHitEffect,
                .useCameraShake = useCameraShake,
                .hitEffectId = static_cast<int>(attr)};
    }

    // The hit takes the card's attribute unless the effect entry at the same index is an
    // AttrEffect, in which case the first stat of that effect's row names the attribute. With
    // attackIndex 2 and two effect entries there is no partner entry, so the card's attribute
    // stands. The entry's rate plays no part here.
    EnumDataBattleAttr HitAttr(const GameDataCard& card) const {
        if (attackIndex >= std::ssize(card.battleEffect)) return card.attr;
        const auto& entry = card.battleEffect[attackIndex];
        if (!IsEffectOfType(entry, EnumDataBattleEffectType::AttrEffect)) return card.attr;
        return GameDataManager::GetData().gameDataBattleEffect[entry.id].stat.at(0).kind.Attr();
    }
};

/// Holds its state until an event from elsewhere leaves it.
class PMCAMultiAttack : public BattleAction {
public:
    CharacterVar owner{"owner"};
    FIELDS(owner)

private:
    void OnEnter() override {}
};

/// The hit itself comes from the animation's `AttackControl`.
class PMCAWeakAttack : public BattleAction {
public:
    CharacterVar owner{"owner"};
    CharacterVar target{"target"};
    FIELDS(owner, target)

private:
    void OnEnter() override {
        // The target is stored before the trigger is set, so it is in place once the animation
        // starts. The action does not wait for the swing.
        Get(owner)->AttackTarget = Get(target);
        Get(owner)->animator->SetTrigger("WeakAttack");
        Finish();
    }
};

class PMCABattleEffect : public BattleAction {
public:
    CharacterVar target{"target"};
    Var<int> useIndex;
    FIELDS(target, useIndex)

private:
    void OnEnter() override {
        // The index is checked before RollEffect looks at the target, so one that is out of range
        // throws even when nobody is there to receive the effect.
        RollEffect(CardRow().battleEffect.at(Get(useIndex)), Get(target));
        Finish();
    }
};

class PMCABattleEffects : public BattleAction {
public:
    CharacterVar target{"target"};
    FIELDS(target)

private:
    void OnEnter() override {
        // Each entry has a draw of its own: two entries with a rate of 0.5 both land about one
        // time in four.
        for (const auto& entry : CardRow().battleEffect) RollEffect(entry, Get(target));
        Finish();
    }
};

/// The card's first effect. With an `owner`, its strength is the card's first value times that character's stat.
class PMCABattleEffectRecharge : public BattleAction {
public:
    CharacterVar target{"target"};
    CharacterVar owner;
    FIELDS(target, owner)

private:
    void OnEnter() override {
        const GameDataCard& card = CardRow();
        std::optional<float> strength;
        // With a first value of 0.2 and a stat of 500 the strength is 100. Without an owner it
        // stays unset, and RollEffect falls back on the entry's own value.
        if (owner.IsSet()) strength = ScaledByStat(card.data.at(0), Get(owner));
        RollEffect(card.battleEffect.at(0), Get(target), strength);
        Finish();
    }
};

/// It strips relic stones too, so aim it only at monsters.
class PMCABattleEffectClear : public BattleAction {
public:
    CharacterVar target{"target"};
    FIELDS(target)

private:
    void OnEnter() override {
        if (const auto character = Get(target)) {
            character->ResetBattleEffectsAndAttr(/*withProvoke=*/false, /*isStatUpdate=*/true);
        }
        Finish();
    }
};

/// Only the dazed pose; the gauge runs on.
class PMCAStun : public BattleAction {
public:
    CharacterVar target{"target"};
    bool isStun = false;
    FIELDS(target, isStun)

private:
    void OnEnter() override {
        // The flag holds until it is set again, so a graph that turns the pose on can end it with
        // a second action whose isStun is false.
        if (const auto character = Get(target)) character->animator->SetBool("IsTired", isStun);
        Finish();
    }
};

class PMCASelfDead : public BattleAction {
public:
    CharacterVar owner{"owner"};
    FIELDS(owner)

private:
    void OnEnter() override {
        Get(owner)->SelfDead();
        Finish();
    }
};

class PMCAFinish : public BattleAction {
    void OnEnter() override {
        // The card ends first: its graph is stopped and whoever ran it is called back. CardFSM
        // recycles the object after a delay, not at once, which leaves this action able to finish
        // too.
        GraphCard()->Finish();
        Finish();
    }
};

REGISTER_TYPE(PMCASingleAttack, GraphAction)
REGISTER_TYPE(PMCAMultiAttack, GraphAction)
REGISTER_TYPE(PMCAWeakAttack, GraphAction)
REGISTER_TYPE(PMCABattleEffect, GraphAction)
REGISTER_TYPE(PMCABattleEffects, GraphAction)
REGISTER_TYPE(PMCABattleEffectRecharge, GraphAction)
REGISTER_TYPE(PMCABattleEffectClear, GraphAction)
REGISTER_TYPE(PMCAStun, GraphAction)
REGISTER_TYPE(PMCASelfDead, GraphAction)
REGISTER_TYPE(PMCAFinish, GraphAction)

}  // namespace game
