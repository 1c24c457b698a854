/*
 * Puts every item, piece of gear, stone and achievement through the screens that describe it, once
 * in English and once in Korean, and collects the texts that the proofreader objects to. Each test
 * starts from a saved veteran whose language is set before the boot, then walks the game's data
 * tables, so a new row is covered without a new test.
 */
#include "engine/services/device.h"
#include "game/battle/battle_character.h"
#include "game/core/system_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/achievements/achievement.h"
#include "game/screens/achievements/ui_popup_achievement.h"
#include "game/screens/character/ui_popup_confirm_equip_item.h"
#include "game/screens/character/ui_popup_confirm_vorn_stone.h"
#include "game/screens/missions/mission_reward.h"
#include "game/screens/missions/ui_mission_item.h"
#include "game/screens/store/trade_dialogs.h"
#include "support/bag_test.h"
#include "support/proofreader.h"

namespace game {
namespace {

class DescriptionsTest : public BagTest, public testing::WithParamInterface<SystemLanguage> {
public:
    void ArriveSpeaking(SystemLanguage language) {
        // The language goes into the save before Boot, so the game starts up in it as it would for
        // a returning player.
        SaveVeteran([language](UserDataPlayer&) { User().Device->language = static_cast<int>(language); });
        Boot();
        Arrive();
        ASSERT_EQ(GameDataManager::Instance().GetLanguage(), language);
    }
};

TEST_P(DescriptionsTest, EveryThingFitsEveryScreenThatDescribesIt) {
    ArriveSpeaking(GetParam());
    const DataContainers& data = GameDataManager::GetData();
    const UserDataCharacter& hero = *Dungeon().characters[0]->characterUserData;
    const auto trade = UIPopupConfirmTradeItem::Popup();
    const auto gear = UIPopupConfirmEquipItem::Popup();
    const auto stone = UIPopupConfirmVornStone::Popup();
    const auto achievements = UIPopupAchievement::Popup();
    const Ref<UIMissionItem> summary = achievements->missionItem;
    achievements->Open();
    // The reward frame is switched on by hand, as no real mission is behind this summary.
    summary->rewardFrame->SetActive(true);

    // Misprints are gathered in a set and compared once at the end, so one failure lists them all
    // and a text met on several screens appears once.
    std::set<std::string> misprints;
    const auto read = [&](Ref<Component> screen) { misprints.merge(Misprints(screen->GetObject())); };
    // Shows one thing both as a sale and as a mission reward. A reward is either an item id with a
    // null piece or a piece with item id 0.
    const auto describe = [&](const InventoryRecord& thing, int itemId, const Piece& piece) {
        trade->Open(TradeKind::Sell, thing, 1, {});
        read(trade);
        UserDataMission mission(1, /*count=*/0);
        mission.rewardItemId = itemId;
        mission.rewardEquipItemData = piece;
        ShowReward(mission, nullptr, summary->rewardItem, summary->rewardItemInformationText);
        read(summary);
    };
    for (const GameDataItem& row : data.gameDataItem) {
        describe(std::make_shared<UserDataItem>(0, row.id, 1), row.id, nullptr);
    }
    for (const GameDataEqiupItem& row : data.gameDataEqiupItem) {
        // Level 12 and an attribute give the description more to fit than a plain piece would.
        const Piece piece = GivePiece(row.id, 12, EnumDataBattleAttr::Lightning);
        describe(piece, 0, piece);
        gear->Open(hero, hero, piece, {});
        read(gear);
    }
    for (const GameDataVornStone& row : data.gameDataVornStone) {
        const Piece piece = GivePiece(row.id);
        describe(piece, 0, piece);
        stone->Open(piece, {});
        read(stone);
    }
    read(achievements);
    EXPECT_EQ(misprints, std::set<std::string>{});
}

TEST_P(DescriptionsTest, EveryAchievementFitsItsAlarms) {
    ArriveSpeaking(GetParam());
    std::set<std::string> misprints;
    for (const Ref<Achievement> achievement : SystemManager::Instance().GetAchievements(0)) {
        // Progress and completion each raise an alarm; the wait gives them time to appear before
        // the screen is read.
        achievement->NoticeProgress();
        achievement->Complete();
        RunSeconds(2);
        misprints.merge(Misprints());
    }
    EXPECT_EQ(misprints, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, DescriptionsTest, testing::Values(SystemLanguage::English, SystemLanguage::Korean));

}  // namespace
}  // namespace game
