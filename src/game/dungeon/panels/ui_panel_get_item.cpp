/*
 * Fills a card for one received record and calls back when it is closed. Show first clears what
 * the last item left, then the record's type selects an equipment piece or a plain item, and a
 * piece is split by its id into gear and stones. The branches mostly switch parts on, so a new
 * optional part has to be hidden in Clear as well. Closing clears once more, which gives the added
 * stat boxes back to the pool.
 */
#include "game/dungeon/panels/ui_panel_get_item.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/object_pool.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/gamedata/game_data_manager.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_stat_box.h"

namespace game {
namespace {

// These two keys go to the same image group as the grade values that ShowGear passes.
constexpr int kPlainFrame = 0;
constexpr int kStoneFrame = 10000;
constexpr Vec3 kPunch{0.2f, 0.2f, 0.2f};
constexpr float kPunchTime = 0.2f;

template <class Key>
void ShowImage(Ref<UIImageGroup> group, Key key) {
    SetShown(group, true);
    group->SetImage(key);
}

// Jobs named A and B give "(A, B X)", where X is the localised word. The number of a class is also
// the id by which its name is looked up.
std::string UsersOf(const GameDataEqiupItem& gear) {
    std::string names;
    for (const EnumDataClass job : gear.job) {
        if (!names.empty()) names += ", ";
        names += GameDataManager::GetCharacterName(static_cast<int>(job));
    }
    return FormatText("({0} {1})", names, TextHelper::Get("전용"));
}

}  // namespace

REGISTER_TYPE(UIPanelGetItem, Component, CBButtonClose)

void UIPanelGetItem::Show(const InventoryRecord& itemData, std::function<void()> onClosed) {
    onClosed_ = std::move(onClosed);
    GetObject()->SetActive(true);
    tween::PunchScale(GetTransform(), kPunch, kPunchTime);

    Clear();
    // A record holds one alternative, so at most one of these branches runs. The pointer inside is
    // dereferenced unchecked and must not be null.
    if (const auto* piece = std::get_if<std::shared_ptr<UserDataEquipItem>>(&itemData)) ShowPiece(**piece);
    if (const auto* item = std::get_if<std::shared_ptr<UserDataItem>>(&itemData)) ShowItem(**item);
}

void UIPanelGetItem::Clear() {
    // The member is emptied before the loop, so no box can be recycled twice. The first box,
    // statBox, is not in this list and stays with the panel.
    for (const auto& box : std::exchange(addedStatBoxes, {})) {
        SetShown(box, false);
        Recycle(box);
    }
    for (const Ref<Component> part : std::initializer_list<Ref<Component>>{
             targetText, attrImageGroup, equipItemImageGroup, itemImageGroup, levelNumber, informationText}) {
        SetShown(part, false);
    }
    rootStatFrame->SetActive(false);
    nameText->SetText("");
    frameImageGroup->SetImage(kPlainFrame);
}

void UIPanelGetItem::ShowPiece(const UserDataEquipItem& piece) {
    if (IsEquipmentId(piece.id)) {
        ShowGear(piece);
    } else if (IsVornStoneId(piece.id)) {
        nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataVornStone[piece.id].name));
        frameImageGroup->SetImage(kStoneFrame);
        ShowInformation(GameDataManager::GetVornStoneInformation(piece.id));
    }

    if (equipItemImageGroup->HasImage(piece.id)) ShowImage(equipItemImageGroup, piece.id);
    if (piece.attr != EnumDataBattleAttr::None) ShowImage(attrImageGroup, piece.attr);
    // Level 1 goes without a number; it appears from level 2 on.
    SetShown(levelNumber, piece.level > 1);
    levelNumber->SetValue(piece.level, /*withAnimate=*/false);
}

void UIPanelGetItem::ShowGear(const UserDataEquipItem& piece) {
    const GameDataEqiupItem& row = GameDataManager::GetData().gameDataEqiupItem[piece.id];
    nameText->SetText(TextHelper::Get(row.name));
    frameImageGroup->SetImage(row.grade.value());
    SetShown(targetText, true);
    targetText->SetText(UsersOf(row));

    rootStatFrame->SetActive(!row.stat.empty());
    for (const auto& stat : row.stat) {
        // Compares addresses rather than values, so a later stat equal to the first still gets its
        // own line. Three stats use statBox and two spawned copies.
        const bool isFirst = &stat == &row.stat.front();
        const Ref<UIStatBox> box =
            isFirst ? statBox : addedStatBoxes.emplace_back(Spawn(statBox, rootStatFrame->GetTransform()));
        SettingStatBox(box, row.grade, row.upgradeId, stat, piece.level);
    }
    // Just the option text is taken, as the stats have been drawn above.
    GameDataManager::GetEquipItemInformation(
        piece, [this](auto& /*stats*/, auto& option, auto& /*tags*/) { ShowInformation(option); });
}

void UIPanelGetItem::ShowItem(const UserDataItem& item) {
    const GameDataItem& row = GameDataManager::GetData().gameDataItem[item.id];
    nameText->SetText(TextHelper::Get(row.name));
    ShowInformation(TextHelper::Get(row.infomation));
    ShowImage(itemImageGroup, item.id);
}

void UIPanelGetItem::ShowInformation(std::string text) {
    SetShown(informationText, !text.empty());
    informationText->SetText(std::move(text));
}

void UIPanelGetItem::SettingStatBox(Ref<UIStatBox> box, Nullable<EnumDataGrade> grade, Nullable<int> upgradeId,
                                    const GameDataEqiupItem::_stat& statData, int level) {
    // Speed is a wait, so there less is the good news.
    const bool isMoreBetter = statData.kind.value() != EnumDataStat::Speed;
    const auto show = [&](bool isIncrease, const std::string& value) {
        // Tells the box whether the change is good, not whether it goes up. A lower Speed gives
        // false == false and so counts as good; a higher value of another stat gives true == true.
        box->Setting(statData.kind, value, isIncrease == isMoreBetter);
    };
    GameDataManager::GetEquipItemStatString(grade, upgradeId, level, statData, show);
}

void UIPanelGetItem::CBButtonClose() {
    Clear();
    GetObject()->SetActive(false);
    // Taken out of the member before it runs, and after the panel is hidden, so the callback may
    // call Show again without losing the new callback or the open panel.
    if (const auto onClosed = std::exchange(onClosed_, {})) onClosed();
}

}  // namespace game
