/*
 * Changes the player's and the run's records in memory and raises the events by which others
 * follow the changes. Each operation alters the record first, so a listener that reads back sees
 * the new state. Most take `isCallUpdate`, which silences the manager's own event but not the
 * change. Item and equipment operations go through `Run` and need a run in progress, which
 * `EnterDungeon` starts. Nothing here writes to the disk, so saving is left to the caller.
 */
#include "game/player/user_data_manager.h"

#include <algorithm>

#include "game/core/system_manager.h"
#include "game/core/text_localize.h"
#include "game/gamedata/game_data_manager.h"
#include "game/server/rest_api.h"

namespace game {
namespace {

constexpr int kStartWeatherPreset = 7;
constexpr int kTestStoneId = 10016;

void AddOnce(std::vector<int>& ids, int id) {
    if (std::ranges::count(ids, id) == 0) ids.push_back(id);
}

// Erases only the first match, because duplicates count: {3, 3, 5} without 3 becomes {3, 5}.
bool RemoveOne(std::vector<int>& ids, int id) {
    const auto found = std::ranges::find(ids, id);
    if (found == ids.end()) return false;
    ids.erase(found);
    return true;
}

}  // namespace

REGISTER_TYPE(UserDataManager, Component)

void UserDataManager::EnterDungeon() {
    Player->isEnteredDungeon = true;
    // A fresh record replaces any run in progress, so coins, items and characters start from their
    // defaults; `MakeDungeon` alone resets only the route, the level and the clock.
    Dungeon = std::make_shared<UserDataDungeon>();
    Dungeon->MakeDungeon();
    Dungeon->weatherPresetIndex = kStartWeatherPreset;
    ++Player->gameSystem.totalDungeonEnteredCount;
}

UserDataDungeon& UserDataManager::Run() const {
    if (!Dungeon) throw Error("No run is in progress");
    return *Dungeon;
}

void UserDataManager::SetCoin(int value) {
    // The test is needed because `UpdateCoin` goes through `Run`, which throws without a run.
    if (Dungeon) UpdateCoin(value, /*isCallUpdate=*/true);
}

void UserDataManager::UpdateCoin(int moneyValue, bool isCallUpdate) {
    Run().coin = moneyValue;
    if (isCallUpdate) onUpdateCoin.Raise(moneyValue);
}

void UserDataManager::UpdateDiamond(int pointValue, bool isCallUpdate) {
    Player->diamondPoint = pointValue;
    // The event carries hundredths, as stored: 250 here is 2 by `MainDiamond`.
    if (isCallUpdate) onUpdateDiamond.Raise(pointValue);
}

void UserDataManager::AddHasChestBox(int chestBoxId, bool isCallUpdate) {
    Player->hasChestBoxes.push_back(chestBoxId);
    if (isCallUpdate) onUpdateHasChestBox.Raise(GetHasChestBoxCount(0));
}

void UserDataManager::RemoveHasChestBox(int chestBoxId, bool isCallUpdate) {
    // The removal has to stand on the left of `&&`; the other way round, a silent call would
    // remove nothing. No event follows when the box wasn't owned.
    if (RemoveOne(Player->hasChestBoxes, chestBoxId) && isCallUpdate) onUpdateHasChestBox.Raise(GetHasChestBoxCount(0));
}

void UserDataManager::RemoveBuyChestBox(int chestBoxId) {
    RemoveOne(Player->buyChestBoxes, chestBoxId);
}

int UserDataManager::GetHasChestBoxCount(int boxId) const {
    const auto& boxes = Player->hasChestBoxes;
    // For {3, 3, 5}, box 0 gives 3, box 3 gives 2 and box 4 gives 0.
    return static_cast<int>(boxId == 0 ? std::ssize(boxes) : std::ranges::count(boxes, boxId));
}

void UserDataManager::UpdateHasChestBox(const ChestBoxList& chestBoxes, bool isCallUpdate) {
    // Only an absent list is passed over. A list that is present but empty replaces the old one
    // and leaves the player without boxes.
    if (!chestBoxes) return;
    Player->hasChestBoxes = *chestBoxes;
    if (isCallUpdate) onUpdateHasChestBox.Raise(GetHasChestBoxCount(0));
}

void UserDataManager::UpdateBuyChestBox(const ChestBoxList& chestBoxes) {
    if (chestBoxes) Player->buyChestBoxes = *chestBoxes;
}

std::shared_ptr<UserDataItem> UserDataManager::AddItem(int id, int size, bool isCallUpdate) {
    const auto item = Run().AddItem(id, size);
    // A used-up stack is sent as the empty alternative, so that listeners don't receive a null
    // item pointer.
    if (isCallUpdate) onUpdateInventory.Raise(item ? InventoryRecord(item) : InventoryRecord());
    // Raised whatever `isCallUpdate` says, and also when items are used up; the pointer is then
    // null if none is left.
    SystemManager::Instance().onGetItem.Raise(item);
    return item;
}

std::shared_ptr<UserDataEquipItem> UserDataManager::AddEquipItem(int id, bool isCallUpdate) {
    return AddEquipItem(std::make_shared<UserDataEquipItem>(CreateItemId(), id, 1), isCallUpdate);
}

std::shared_ptr<UserDataEquipItem> UserDataManager::AddEquipItem(std::shared_ptr<UserDataEquipItem> equipItemData,
                                                                 bool isCallUpdate) {
    if (!equipItemData) return nullptr;
    Run().AddEquipItem(equipItemData);
    if (isCallUpdate) onUpdateInventory.Raise(equipItemData);
    // The collection is updated before `onGetEquipItem`, whose listeners thus find the id in it,
    // but after `onUpdateInventory`. Removing the piece later doesn't take the id out again.
    AddOnce(Player->gameSystem.gettedEquipItems, equipItemData->id);
    SystemManager::Instance().onGetEquipItem.Raise(equipItemData);
    return equipItemData;
}

void UserDataManager::RemoveEquipItem(std::uint64_t createId, bool isCallUpdate) {
    Run().RemoveEquipItem(createId);
    if (isCallUpdate) onUpdateInventory.Raise(InventoryRecord());
}

std::shared_ptr<UserDataEquipItem> UserDataManager::GetBaseEquipItemData(int characterId) const {
    const auto& weaponId = GameDataManager::GetData().gameDataCharacter[characterId].baseEquipItem;
    // With several pieces of that weapon, the one added earliest is returned.
    for (const auto& piece : Run().equipItems) {
        if (weaponId == piece->id) return piece;
    }
    return nullptr;
}

Routine UserDataManager::AddTestItemRoutine() {
    AddEquipItem(kTestStoneId, /*isCallUpdate=*/true);
    // Puts the two additions in separate frames, each with its own events.
    co_await NextFrame();
    AddEquipItem(kTestStoneId, /*isCallUpdate=*/true);
}

void UserDataManager::ClearMission(int missionId) {
    AddOnce(Player->clearedMissionIds, missionId);
}

void UserDataManager::AchievementUpdate() {
    for (const auto& row : GameDataManager::GetData().gameDataAchievement) {
        const int id = row.id.value();
        // Existing records are kept as they are, so calling this again adds nothing twice.
        if (std::ranges::count(Player->achievements, id, &UserDataAchievement::id) > 0) continue;
        Player->achievements.push_back(std::make_shared<UserDataAchievement>(UserDataAchievement{.id = id}));
    }
    // A record made only now may be one that the server has paid already.
    if (RestAPI::IsInstance() && RestAPI::Instance().ServerUserData) {
        MarkPaidAchievements(RestAPI::Instance().ServerUserData->claimedAchievementIds);
    }
}

void UserDataManager::SetMyRank(int rank) {
    myRank = rank;
    onMyRankUpdate.Raise(rank);
}

void UserDataManager::UpdateHighscoreData() {
    if (!Dungeon) return;
    auto& best = Player->gameSystem;
    // Depth counts first and time only breaks a tie. Against a best of level 8 in 20 hours, level
    // 9 in 30 hours and level 8 in 18 hours both win, while level 7 in 5 hours doesn't. Level and
    // time are replaced together, since the time belongs to that level.
    const bool isDeeper = Dungeon->dungeonLevel > best.highscoreDungeonLevel;
    const bool isFaster = Dungeon->dungeonLevel == best.highscoreDungeonLevel &&
                          Dungeon->playTimeInternalHour < best.highscorePlayTimeInternalHour;
    if (!isDeeper && !isFaster) return;
    best.highscoreDungeonLevel = Dungeon->dungeonLevel;
    best.highscorePlayTimeInternalHour = Dungeon->playTimeInternalHour;
}

void UserDataManager::AddTextLocalize(Ref<TextLocalize> label) {
    textLocalizes.push_back(label);
}

void UserDataManager::ReflashTextLocalize() {
    // Labels don't sign off when they are destroyed; their dead references are dropped here,
    // before the loop calls through the rest.
    std::erase_if(textLocalizes, [](const auto& label) { return !label; });
    for (const auto& label : textLocalizes) label->Reflash();
}

}  // namespace game
