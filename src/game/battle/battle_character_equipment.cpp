/*
 * Turns worn equipment ids into what the player sees and what the stats count: a weapon in the
 * hand with its move set and options, stone effects, and an attribute aura over the meshes.
 * SettingWeapon rebuilds this from the saved slots, while SetEquipItem and UnsetEquipItem change a
 * single slot. What was spawned is remembered in weaponObject and in lists of options, stones and
 * auras. The lists are emptied before their entries are let go, so code called during the release
 * already finds them empty.
 */
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/particles/mesh_effect.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/battle_character.h"
#include "game/battle/options/equip_item_option.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/battle/visuals.h"
#include "game/core/object_pool.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

constexpr int kSwordMoveSet = 1;
constexpr int kWandMoveSet = 5;
constexpr int kLeftHandedMoveSet = 6;
constexpr float kMoveSetBlendTime = 1;

// The tween starts from the blend value the animator has now, so a blend that was cut short goes
// on without a jump.
Tween BlendMoveSet(Ref<Animator> animator, float weight) {
    return tween::Number(animator, animator->GetFloat("MoveSetBlend"), weight, kMoveSetBlendTime,
                         [animator](float value) { animator->SetFloat("MoveSetBlend", value); });
}

}  // namespace

void BattleCharacter::SettingWeapon() {
    // The loop below creates an effect for each worn stone again, so stones left from an earlier
    // call would count twice.
    UnequipStones();
    const std::vector<std::uint64_t> slots = characterUserData->equipItemCreateIds;
    if (!slots.empty() && slots.front() != 0) {
        for (const std::uint64_t slot : slots) {
            if (slot == 0) continue;
            const int id = UserDataManager::Instance().Run().WornEquipItem(slot).id;
            IsEquipmentId(id) ? SetWeaponId(id) : CreateStoneEffect(id);
        }
    } else if (!slots.empty() && characterGameData->baseEquipItem) {
        SetWeaponId(characterGameData->baseEquipItem);
    }
    RefreshAP();
    RefreshCooltime();
}

void BattleCharacter::SetEquipItem(int index, std::shared_ptr<UserDataEquipItem> equipItemData) {
    // The record keeps the createId of this very piece, while the id, which it shares with its
    // kind, picks the weapon or stone effect.
    characterUserData->SetEquipItem(index, equipItemData->createId);
    IsEquipmentId(equipItemData->id) ? SetWeaponId(equipItemData->id) : CreateStoneEffect(equipItemData->id);
}

void BattleCharacter::UnsetEquipItem(int index, int stoneId) {
    characterUserData->UnsetEquipItem(index);
    // Takes the first stone with this id, so of two equal stones one stays on. An id that is not
    // in the list changes the record alone.
    const auto worn = std::ranges::find(eqippedVornStones, stoneId, &VornStone::vornStoneId);
    if (worn != eqippedVornStones.end()) RemoveStoneEffect(*worn);
}

void BattleCharacter::SetWeaponId(int id) {
    const GameDataEqiupItem& row = GameDataManager::GetData().gameDataEqiupItem[id];
    const int weaponId = row.weaponId;
    const auto takeUpMoveSet = [this, weaponId] { animator->SetInteger("MoveSet_ID", weaponId); };
    animator->SetInteger("AttackID", weaponId);
    // Two running blends would both write MoveSetBlend.
    changeWeaponItr.Kill();
    // Id 0 fades the move set out. MoveSet_ID changes when that fade is complete, because until
    // then the old move set still has weight.
    if (id == 0) {
        changeWeaponItr = BlendMoveSet(animator, 0).OnComplete(Owned(this, takeUpMoveSet));
        return;
    }

    takeUpMoveSet();
    changeWeaponItr = BlendMoveSet(animator, 1);
    // Both hang things on the old weapon.
    UnsetOptions();
    // This also resets appliedAttr, so a later ChangeAttr with the same attribute builds its aura
    // anew on the new weapon.
    RemoveAura();
    HoldWeapon(id, weaponId);
    if (row.optionId) {
        const auto option = GameDataManager::Instance().CreateEquipItemOption(row.optionId);
        eqippedOptions.push_back(option->GetComponent<EquipItemOption>()->Setting(this, row.optionId));
    }
}

void BattleCharacter::HoldWeapon(int id, int weaponId) {
    // Taken out of the hand first, so the pooled object does not stay a child of this character.
    if (weaponObject) weaponObject->GetTransform()->SetParent(nullptr);
    Recycle(weaponObject);
    weaponObject = GameDataManager::Instance().CreateEquipItem(id);
    weaponObject->SetLayerRecursively(GetObject()->GetLayer());
    const HandlerKind hand = weaponId == kLeftHandedMoveSet ? HandlerKind::HandL : HandlerKind::HandR;
    weaponObject->GetTransform()->SetParent(GetHandlerTransform(hand), /*keepWorldPose=*/false);

    if (weaponId == kWandMoveSet) animator->CrossFade("WandEQ", 0);
    if (weaponId == kSwordMoveSet) animator->CrossFade("SwordAndShieldEQ", 0);
}

void BattleCharacter::UnsetOptions() {
    for (const Ref<EquipItemOption> option : std::exchange(eqippedOptions, {})) option->Unset();
}

void BattleCharacter::CreateStoneEffect(int stoneId) {
    const auto stone = GameDataManager::Instance().CreateVornStoneEffect(stoneId)->GetComponent<VornStone>();
    stone->Equip(this, stoneId);
    eqippedVornStones.push_back(stone);
    StatUpdate();
}

// The handle is taken by value, because UnsetEquipItem passes an element of the very list that is
// erased from here. The stats are updated last, when the stone no longer counts.
void BattleCharacter::RemoveStoneEffect(Ref<VornStone> stone) {
    if (!stone) return;
    std::erase(eqippedVornStones, stone);
    stone->Unequip();
    StatUpdate();
}

void BattleCharacter::UnequipStones() {
    for (const Ref<VornStone> stone : std::exchange(eqippedVornStones, {})) stone->Unequip();
}

void BattleCharacter::ChangeAttr(EnumDataBattleAttr attr, bool isUpdateData) {
    // Written before the early return, so the record follows even when the aura is already up or
    // the character has died.
    if (isUpdateData) characterUserData->nowAttr = attr;
    if (attr == appliedAttr || state == State::Died) return;

    RemoveAura();
    // Has to follow RemoveAura, which sets appliedAttr back to None.
    appliedAttr = attr;
    const bool coversBody = !weaponObject || ContainsAttrEffect(attr);
    for (const Ref<MeshRenderer> mesh : BodyMeshes(coversBody ? GetObject() : weaponObject)) {
        const Ref<MeshEffect> aura = FitToMesh(GameDataManager::Instance().CreateWeaponAttrEffect(attr), mesh);
        if (aura) meshEffecters.push_back(aura);
    }
}

void BattleCharacter::RemoveAura() {
    for (const Ref<MeshEffect> aura : std::exchange(meshEffecters, {})) Recycle(aura);
    appliedAttr = EnumDataBattleAttr::None;
}

}  // namespace game
