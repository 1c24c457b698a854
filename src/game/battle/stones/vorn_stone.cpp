/*
 * Binds a pooled stone to its wearer and data row, and returns it on removal.
 */
#include "game/battle/stones/vorn_stone.h"

#include "game/battle/battle_character.h"
#include "game/core/object_pool.h"
#include "game/gamedata/game_data_manager.h"

namespace game {

REGISTER_TYPE(VornStone, Component)

void VornStone::Equip(Ref<BattleCharacter> owner, int stoneId) {
    vornStoneId = stoneId;
    ownerCharacter = owner;
    stoneGameData = &GameDataManager::GetData().gameDataVornStone[stoneId];
    GetTransform()->SetParent(owner->GetTransform(), /*keepWorldPose=*/false);
    // Called last, since kinds read the wearer and the row in it.
    OnEquip();
}

void VornStone::Unequip() {
    OnUnequip();
    Recycle(this);
}

bool VornStone::CheckUse() {
    // A row without a rate counts as 0 and never succeeds.
    return App().GetRandom().Value() < stoneGameData->useRate.value_or(0);
}

}  // namespace game
