/*
 * Carries a hit on a character from the damage formula to its consequences. Damage takes off the
 * HP and shows the impact, then hands over to DieOf or ReelFrom. A survivor with the right stance
 * starts a counter-attack routine, which negotiates its turn with the dungeon through
 * counterTarget_ and the shared isCounterAttackState flag. A death ends the effects, lets physics
 * take the body and, where there is a drop, rolls it at once but lays it out after a delay.
 */
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_item.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/effects/battle_effect.h"
#include "game/battle/formula_character.h"
#include "game/battle/hit_effect.h"
#include "game/battle/options/equip_item_option.h"
#include "game/battle/situation_alarms.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/battle/visuals.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/core/voice_pack.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kHitEffectLifetime = 5;
constexpr float kFlashTime = 0.25f;
constexpr float kCounterCardLifetime = 10;
constexpr float kDropDelay = 2;
constexpr int kNeverDrops = -1;
constexpr int kLooseChangeDropId = 3;
constexpr int kEquipmentItemId = 0;

void ShakeCamera(bool isHard) {
    DungeonManager::Instance().CameraShake(isHard ? 0.5f : 0.25f, isHard ? 0.1f : 0.05f, /*vibrato=*/10,
                                           /*randomness=*/90, /*snapping=*/false, /*fadeOut=*/false);
}

bool IsEquipmentDrop(int itemId) {
    return IsEquipItemDropId(itemId) || IsVornStoneDropId(itemId);
}

// Equipment and vorn stone drops share the model of item 0; other items use their own id as the
// model id.
int ModelIdOf(int itemId) {
    return IsEquipmentDrop(itemId) ? kEquipmentItemId : itemId;
}

}  // namespace

void BattleCharacter::Damage(AttackInfo attackInfo) {
    // Further hits on a dead character stop here, so death events and drops do not run again.
    if (IsDead()) return;
    const Ref<BattleCharacter> attacker = attackInfo.attacker;
    SystemManager& events = SystemManager::Instance();
    // Raised before the damage is worked out, so listeners see the HP from before the blow;
    // onHitEnemy below comes after it. The attacker may be null in both.
    if (IsEnemy()) events.onHitEnemyFirst.Raise(attacker, this);

    // CalcDamage takes the local copy by reference, so whatever the hooks write into it, such as
    // the critical rate, is what the later steps read.
    const int damage = CalcDamage(attackInfo);
    AddHP(-damage);
    // A character making a counter-attack has its display hidden, and the number needs an active
    // canvas.
    Display->SetActive(true);
    Display->ShowDamage(damage, attackInfo.criticalRate);
    if (IsEnemy()) events.onHitEnemy.Raise(attacker, this);
    if (attacker) {
        // Stones receive the calculated damage, even when it exceeds the HP that was left.
        for (const Ref<VornStone> stone : attacker->eqippedVornStones) stone->EventAbsorptionHP(damage);
    }
    if (const auto sleep = FindBattleEffect(EnumDataBattleEffectType::Sleep)) sleep->End(/*withRemoveCall=*/true, 0);

    // Blows without a card, like that of AttackControl, skip the explanation and the attribute
    // bonus event.
    if (attackInfo.cardDP) {
        SituationAlarms::ExplainHit(attackInfo, *this);
        const auto& counterAttr = GameDataManager::GetData().gameDataAttr[attackInfo.attackAttr].counterAttr;
        if (IsEnemy() && counterAttr == characterUserData->nowAttr) events.onAttrCritical.Raise(attackInfo.attackAttr);
    }
    ShowImpact(attackInfo);
    IsDead() ? DieOf(attackInfo) : ReelFrom(attackInfo);
}

int BattleCharacter::CalcDamage(AttackInfo& attackInfo) {
    // Without an attacker, the attacker record and both hooks stay unset, and the formula works
    // from the defender alone. The hooks hold the attacker by value, so they do not depend on this
    // scope. Equipment options take part in the damage hook but not in the attribute hook.
    HitParties parties{.defender = *characterUserData,
                       .isDefenderBurning = ContainsAttrEffect(EnumDataBattleAttr::Fire)};
    if (const Ref<BattleCharacter> attacker = attackInfo.attacker) {
        parties.attacker = attacker->characterUserData.get();
        parties.eventAttrDamage = [attacker](AttackInfo& hit) {
            for (const Ref<BattleEffect> effect : attacker->usedBattleEffects) effect->EventAttrDamage(hit);
            for (const Ref<VornStone> stone : attacker->eqippedVornStones) stone->EventAttrDamage(hit);
        };
        parties.eventDamage = [this, attacker](AttackInfo& hit) {
            for (const Ref<BattleEffect> effect : attacker->usedBattleEffects) effect->EventDamage(hit);
            for (const Ref<VornStone> stone : attacker->eqippedVornStones) stone->EventDamage(hit);
            for (const Ref<EquipItemOption> option : attacker->eqippedOptions) option->EventDamage(hit, this);
        };
    }
    return FormulaCharacter::CalcDamageValue(parties, attackInfo);
}

void BattleCharacter::ShowImpact(const AttackInfo& attackInfo) {
    const bool isCritical = attackInfo.criticalRate >= FormulaCharacter::kCriticalRate;
    Flash(isCritical ? Color::Hex(0xFFD65A) : Color::White());
    // Any rate above 1 shakes hard, while the gold flash and the critical effect need
    // kCriticalRate. Flash and shake come before the early return, so a hit without an effect
    // still shows them.
    if (attackInfo.useCameraShake) ShakeCamera(/*isHard=*/attackInfo.criticalRate > 1);
    if (!attackInfo.useHitEffect) return;
    const auto effect = GameDataManager::Instance().CreateHitEffect(attackInfo.hitEffectId)->GetComponent<HitEffect>();
    Recycle(effect->Show(CenterPosition(), isCritical), kHitEffectLifetime);
}

void BattleCharacter::Flash(Color color) {
    // Finishes the previous flash first, or two tweens would write the same materials at once.
    flash_.Complete();
    flash_ = tween::Number(this, 0.9f, 0, kFlashTime, [meshes = BodyMeshes(GetObject()), color](float strength) {
        for (const Ref<MeshRenderer> mesh : meshes) {
            // A mesh may be destroyed while the flash is still fading, hence the check on each
            // step.
            if (mesh) mesh->material.flash = color.WithAlpha(strength);
        }
    });
}

void BattleCharacter::DieOf(const AttackInfo& attackInfo) {
    const Ref<BattleCharacter> attacker = attackInfo.attacker;
    if (IsEnemy() && attacker) {
        // The killer is recorded and announced before Dead runs, so onDead listeners can already
        // read it.
        characterUserData->killedByCharacterId = attacker->ID();
        SystemManager::Instance().onKillEnemy.Raise(attacker, this);
    }
    FXHelper::PlayTemplate(fxDead, GetTransform()->Position());
    Dead(attackInfo.deadId);
    // Options on both sides react only to a death that has an attacker.
    if (!attacker) return;
    for (const Ref<EquipItemOption> option : attacker->eqippedOptions) option->EventDead(attackInfo, this);
    for (const Ref<EquipItemOption> option : eqippedOptions) option->EventDead(attackInfo, this);
}

void BattleCharacter::ReelFrom(const AttackInfo& attackInfo) {
    // The id goes in before the trigger, so that the transition finds the reaction it should play.
    animator->SetInteger("ReactionID", attackInfo.reactionId);
    // One that is frozen stiff would recoil only when it thaws.
    if (animator->speed > 0) animator->SetTrigger("TriggerReaction");
    GameDataManager::Instance().PlayVoiceAudio(this, VoiceAudioCategory::Hit, attackInfo.reactionId);
    const Ref<BattleCharacter> attacker = attackInfo.attacker;
    if (!attacker) return;
    // Reached by survivors only, since a lethal hit goes through DieOf instead.
    for (const Ref<VornStone> stone : attacker->eqippedVornStones) stone->EventHitAttrBattleEffect(this);

    // One answer to a card however often it hits, and none to an answer: two such stances would trade blows for ever.
    const bool isAnswerable = attacker != this && !attacker->isCounterAttacking_ && !counterTarget_ &&
                              DungeonManager::Instance().CheckState(DungeonState::Acting);
    if (isAnswerable && FindBattleEffect(EnumDataBattleEffectType::CounterAttack)) {
        StartRoutine(CounterAttackRoutine(attacker));
    }
}

bool BattleCharacter::CanCounterAttack() const {
    const DungeonManager& dungeon = DungeonManager::Instance();
    if (dungeon.IsBattleDecided() || dungeon.CheckState(DungeonState::Ending)) return false;
    return counterTarget_ && IsAlive() && counterTarget_->IsAlive();
}

// The dungeon must never stop for a counter-attack that nobody is left to make.
void BattleCharacter::AnnounceCounterAttacks() {
    DungeonManager& dungeon = DungeonManager::Instance();
    // Worked out afresh from everyone at the spot rather than simply cleared: if two are waiting
    // and one drops out, the flag stays up for the other. Without a spot it is false.
    dungeon.isCounterAttackState = dungeon.nowBattleSpot && std::ranges::any_of(dungeon.nowBattleSpot->characters,
                                                                                &BattleCharacter::CanCounterAttack);
}

Routine BattleCharacter::CounterAttackRoutine(Ref<BattleCharacter> targetCharacter) {
    DungeonManager& dungeon = DungeonManager::Instance();
    // Must be set before announcing, because CanCounterAttack reads it. It also keeps further hits
    // from starting a second routine.
    counterTarget_ = targetCharacter;
    AnnounceCounterAttacks();
    co_await WaitUntil([&] { return dungeon.state() == DungeonState::CounterAttack || !CanCounterAttack(); });

    // Read before counterTarget_ is cleared, as the answer depends on it. Announcing again
    // afterwards takes this character out of the shared flag.
    const bool strikes = CanCounterAttack();
    counterTarget_ = nullptr;
    AnnounceCounterAttacks();
    if (!strikes) {
        // The battle may already be waiting in `CounterAttack` for this one, which only its own card would end.
        co_await WaitWhile([&] { return dungeon.state() == DungeonState::Popup; });
        // Left to the last one waiting; while another can still strike, that one's card will move
        // the battle on.
        if (!dungeon.isCounterAttackState) dungeon.OnCounterAttackUnmade();
        co_return;
    }
    // While this is set, the target's ReelFrom will not answer the blow. The routine does not
    // clear it but waits below for it to drop before showing the display again.
    isCounterAttacking_ = true;
    const Ref<Card> card = dungeon.CreateCard(kCounterAttackCardId, this);
    card->GetObject()->SetActive(false);
    Display->SetActive(false);
    dungeon.UseCard(card, targetCharacter);
    Recycle(card, kCounterCardLifetime);
    co_await WaitWhile([this] { return isCounterAttacking_; });
    Display->SetActive(true);
}

void BattleCharacter::Dead(int deadId) {
    // Set before anything else, so that a SelfDead called from the steps below returns at once.
    state = State::Died;
    GameDataManager::Instance().PlayVoiceAudio(this, VoiceAudioCategory::Dead, deadId);
    EndAllEffects();
    RemoveAura();
    RB->useGravity = true;
    RB->isKinematic = false;
    SetGraphEnabled(false);
    // Zero comes from SelfDead, which hides the body and needs no death animation.
    if (deadId > 0) {
        animator->SetInteger("DeadID", deadId);
        animator->SetBool("isDead", true);
    }
    OverUI(false);
    Display->DeadMode();
    if (dropId > 0) {
        RollDrops();
        // The handle lets RecycleLoot cancel a drop that has not appeared yet.
        pendingDrop_ = StartRoutine(ItemDropRoutine());
    }
    // The dead character may have been the last one waiting to strike, or the target of it, so the
    // flag has to be worked out again.
    if (DungeonManager::Instance().isCounterAttackState) AnnounceCounterAttacks();
    onDead.Raise(this, /*isSelfDead=*/deadId == 0);
}

void BattleCharacter::SelfDead() {
    if (state == State::Died) return;
    if (GetObject()->IsActiveSelf()) FXHelper::PlayTemplate(fxVanish, GetTransform()->Position());
    SetHP(0);
    // Has to precede Dead, which reads dropId. A value of -1 rather than 0 also keeps ItemDrop
    // from turning it into loose change, and the record carries it along.
    dropId = characterUserData->dropId = kNeverDrops;
    Dead(0);
    Hide();
}

void BattleCharacter::RollDrops() {
    auto& rolled = characterUserData->dropItems;
    // An existing list is kept, so the call in Dead and the later one in ItemDrop yield the same
    // loot.
    if (rolled.empty() && dropId > 0) rolled = FormulaCharacter::GetDropItems(dropId);
    // Now rather than when the loot appears, or a save in between would roll another piece at every restart.
    for (const std::shared_ptr<UserDataDropItem>& entry : rolled) {
        if (entry && !entry->equipItemData && IsEquipmentDrop(entry->itemId)) {
            entry->equipItemData = FormulaCharacter::GetDropEquipItem(entry->itemId);
        }
    }
}

Routine BattleCharacter::ItemDropRoutine() {
    // A drop of this kind leaves the body lying: neither the models nor the vanishing follow.
    if (GameDataManager::GetData().gameDataDrop[dropId].itemMethod == EnumDataDropItemMethod::Character) co_return;
    co_await WaitSeconds(kDropDelay);
    ItemDrop();
}

void BattleCharacter::ItemDrop() {
    RecycleLoot();
    // In a cleared dungeon 0 becomes 3 and so gives loose change, while -1 stays and gives
    // nothing. This must come before RollDrops, which skips ids of 0 or less.
    if (dropId == 0 && DungeonManager::Instance().isCleared()) dropId = kLooseChangeDropId;
    RollDrops();

    const Vec3 place = GetTransform()->Position();
    for (const std::shared_ptr<UserDataDropItem>& entry : characterUserData->dropItems) {
        if (!entry) continue;
        if (entry->method == EnumDataDropItemMethod::Character) {
            // Such an entry becomes a character record for the player's team instead of an item on
            // the ground.
            dropCharacterData = std::make_shared<UserDataCharacter>(entry->itemId, BattleTeam::My);
            continue;
        }
        const auto item =
            GameDataManager::Instance().CreateItemModel(ModelIdOf(entry->itemId))->GetComponent<BattleItem>();
        item->GetTransform()->SetPosition(place);
        item->Show(entry);
        dropItems.push_back(item);
    }
    FXHelper::PlayTemplate(fxVanish, place);
    Hide();
}

void BattleCharacter::RecycleLoot() {
    pendingDrop_.Stop();
    // The list is emptied before the loop, so dropItems never holds models that have already been
    // recycled.
    for (const Ref<BattleItem> item : std::exchange(dropItems, {})) Recycle(item);
}

}  // namespace game
