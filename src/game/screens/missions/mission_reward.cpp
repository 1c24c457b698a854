/*
 * Puts a mission's rolled reward into words and into a cell. Each path first asks whether
 * rewardEquipItemData is set: if so the reward is that piece, otherwise rewardItemId names a row
 * of the item table. DrawRewardedHero gives a new random result at each call, so its result should
 * be kept and passed to ShowReward for the text to name the right hero.
 */
#include "game/screens/missions/mission_reward.h"

#include "engine/ui/label.h"
#include "game/battle/battle_character.h"
#include "game/core/shuffe_utility.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_mission.h"
#include "game/screens/inventory/ui_inventory_item.h"

namespace game {
namespace {

const GameDataItem& ItemRow(int id) {
    return GameDataManager::GetData().gameDataItem[id];
}

std::string DescribePiece(const UserDataEquipItem& piece) {
    if (!IsEquipmentId(piece.id)) return GameDataManager::GetVornStoneInformation(piece.id);
    std::string text;
    // The lambda writes to a local by reference, so the callback has to run before
    // GetEquipItemInformation returns.
    GameDataManager::GetEquipItemInformation(piece, [&text](const auto& stats, const auto& option, const auto& tags) {
        text = FormatText("{0}\n{1}\n<size=24><color=#F7E42D>{2}</color></size>", stats, option, tags);
    });
    return text;
}

// Only for a reward without a piece, since it reads the item table. The item's own description is
// left out for coins and whenever a hero is named.
std::string DescribeItem(const UserDataMission& mission, Ref<BattleCharacter> rewardedHero) {
    const GameDataItem& item = ItemRow(mission.rewardItemId);
    const std::string summary = RewardSummary(mission);
    if (rewardedHero) return GameDataManager::GetCharacterName(rewardedHero->ID()) + " " + summary;
    return item.kind == EnumDataItemKind::Coin ? summary : summary + "\n" + TextHelper::Get(item.infomation);
}

}  // namespace

int RewardAmount(int itemId) {
    const GameDataItem& item = ItemRow(itemId);
    const bool isMeasured = item.kind == EnumDataItemKind::Coin || item.kind == EnumDataItemKind::Exp;
    // Coins and experience keep their amount in the first battle effect, and the cast drops any
    // fraction: 50.7 gives 50.
    return isMeasured ? static_cast<int>(item.battleEffect.at(0).value.value()) : 1;
}

std::string RewardSummary(const UserDataMission& mission) {
    const auto& piece = mission.rewardEquipItemData;
    if (!piece) {
        const int id = mission.rewardItemId;
        return FormatText("{0} x{1}", TextHelper::Get(ItemRow(id).name), RewardAmount(id));
    }
    // A stone is described by its name alone, without level or attribute.
    if (!IsEquipmentId(piece->id)) return EquipmentName(piece->id);

    std::string text = FormatText("{0} Lv.{1}", EquipmentName(piece->id), piece->level);
    if (piece->attr != EnumDataBattleAttr::None) {
        text += "\n#" + TextHelper::Get(GameDataManager::GetData().gameDataAttr[piece->attr].name);
    }
    return text;
}

Ref<BattleCharacter> DrawRewardedHero(const UserDataMission& mission) {
    // The piece is tested first because its rewardItemId is a drop id, which must not be looked up
    // among the items.
    if (mission.rewardEquipItemData || ItemRow(mission.rewardItemId).kind != EnumDataItemKind::Exp) return nullptr;
    return ShuffeUtility::RandomValue(DungeonManager::Instance().characters);
}

void ShowReward(const UserDataMission& mission, Ref<BattleCharacter> rewardedHero, Ref<UIInventoryItem> cell,
                Ref<Label> information) {
    const auto& piece = mission.rewardEquipItemData;
    if (piece) {
        cell->Setting(piece);
        information->SetText(DescribePiece(*piece));
    } else {
        const int id = mission.rewardItemId;
        // This stack exists only for the cell to draw and is not added to the player's data.
        cell->Setting(std::make_shared<UserDataItem>(/*createId=*/0, id, RewardAmount(id)));
        information->SetText(DescribeItem(mission, rewardedHero));
    }
    // Has to follow Setting, which shows the name itself. For an item the name is hidden, as the
    // text beside it already gives it.
    cell->nameText->GetObject()->SetActive(piece != nullptr);
}

}  // namespace game
