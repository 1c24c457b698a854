/*
 * Lays out a run as one flat list of spots and keeps the progress, items and equipment of that
 * run. `MakeDungeon` must come first: for each dungeon of the table it appends the battles, then
 * works the special spots in among them. `GetPlayingBattleSpot` and `ClearBattleSpot` then walk
 * the list by `playingDungeonSpotIndex`, while `dungeonLevel` counts battles and decides which
 * ones `MakeSubDungeon` may offer. A sub-dungeon's spot is kept beside the list and doesn't move
 * the index.
 */
#include "game/player/user_data_dungeon.h"

#include <algorithm>
#include <string>

#include "game/core/shuffe_utility.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

using Spots = std::vector<std::shared_ptr<UserDataBattleSpot>>;
using SpotChoice = GameDataBattleSpotGroup::_battleSpots;

constexpr float kStartHour = 6;
constexpr int kFirstDungeonId = 1;
/// Until the first dungeon has been played, a run opens with this many battles in their authored form.
constexpr std::size_t kScriptedSpotCount = 5;
/// One portal in this many leads to the sub-dungeon's special spot.
constexpr int kRareSpotOdds = 100;

std::shared_ptr<UserDataBattleSpot> NewSpot(UserDataBattleSpot spot) {
    return std::make_shared<UserDataBattleSpot>(std::move(spot));
}

std::shared_ptr<UserDataBattleSpot> NewBattle(const SpotChoice& choice, int dungeonId) {
    return NewSpot({.method = EnumDataBattleSpotMethod::Battle,
                    .id = choice.id.value(),
                    .dungeonId = dungeonId,
                    .roomId = choice.roomId.value()});
}

int RollInclusive(int min, int max) {
    // `Range` leaves out its upper bound, hence the + 1: 2 and 4 give 2, 3 or 4.
    return App().GetRandom().Range(min, max + 1);
}

/// `entry` is the least and the most boxes, followed by the candidates.
std::vector<int> RollChestBoxes(const std::vector<int>& entry) {
    // An entry {1, 2, 501, 502, 503} yields one or two of the last three ids, in random order.
    // Shuffling and cutting, rather than drawing repeatedly, means that a box comes twice only if
    // it is listed twice. An entry with fewer than two numbers throws here, before the iterator
    // arithmetic below could run past its end.
    const int count = RollInclusive(entry.at(0), entry.at(1));
    auto boxes = ShuffeUtility::Shuffle(std::vector<int>(entry.begin() + 2, entry.end()));
    if (count > std::ssize(boxes)) throw Error("A chest spot asks for more boxes than it lists");
    boxes.resize(count);
    return boxes;
}

// Walks the group in random order and takes the first battle that isn't in `usedIds`, which it
// then joins. The caller keeps one `usedIds` for the whole run, so dungeons that share a group
// don't repeat a battle until the group runs out. After that the group's first battle is returned
// each time; an empty group throws.
SpotChoice PickUnusedBattle(const std::vector<SpotChoice>& choices, std::vector<int>& usedIds) {
    for (const auto& choice : ShuffeUtility::Shuffle(choices)) {
        if (std::ranges::count(usedIds, choice.id.value()) > 0) continue;
        usedIds.push_back(choice.id.value());
        return choice;
    }
    return choices.at(0);
}

void AppendBattles(Spots& spots, const GameDataDungeon& dungeon, std::vector<int>& usedIds) {
    const bool shuffleAll = UserDataManager::Instance().Player->HasCleared(TutorialCode::CheckFirstDungeon);
    for (const int groupId : dungeon.spotGroupIds) {
        const auto& choices = GameDataManager::GetData().gameDataBattleSpotGroup[groupId].battleSpots;
        // The size grows with each push, so the test is made anew for every group: with an empty
        // list at the start, groups 0 to 4 take their first battle and group 5 is the first to be
        // shuffled.
        const bool isScripted = !shuffleAll && spots.size() < kScriptedSpotCount;
        spots.push_back(NewBattle(isScripted ? choices.at(0) : PickUnusedBattle(choices, usedIds), dungeon.id.value()));
    }
}

/// Table positions count battles only, so each spot inserted pushes the later ones along by one.
void InsertSpecialSpots(Spots& spots, const GameDataDungeon& dungeon, int firstIndex) {
    for (const auto& entry : dungeon.specialSpotData) {
        // The first entry without a method ends the list; entries after it are not read.
        if (!entry.method) break;
        // With `firstIndex` 0, rolls of 3 and 5 insert at 3 and at 1 + 5 = 6, which is right
        // before battles 3 and 5. This relies on the table listing its entries in ascending order
        // of position.
        const int index = firstIndex++ + RollInclusive(entry.startIndex.value(), entry.endIndex.value());
        // An index equal to the size is allowed and puts the spot at the very end.
        if (index < 0 || index > std::ssize(spots)) {
            throw Error("Dungeon " + std::to_string(dungeon.id.value()) + " places a spot past its end");
        }
        const auto spot = NewSpot({.method = entry.method.value(), .dungeonId = dungeon.id.value()});
        if (spot->method == EnumDataBattleSpotMethod::Chest) spot->customDatas = RollChestBoxes(entry.customDatas);
        if (spot->method == EnumDataBattleSpotMethod::Store) spot->customDatas = {entry.customDatas.at(0)};
        spots.insert(spots.begin() + index, spot);
    }
}

std::vector<SpotChoice> BattlesForLevel(int groupId, int level) {
    // This must be a copy, since the erase below would otherwise strip battles from the shared
    // table.
    auto choices = GameDataManager::GetData().gameDataBattleSpotGroup[groupId].battleSpots;
    std::erase_if(choices, [level](const SpotChoice& choice) {
        // The upper bound is exclusive: a minimum of 3 and a maximum of 6 suit levels 3, 4 and 5.
        // A battle without a maximum is never offered.
        return !choice.maxBattleLevel || level < choice.minBattleLevel.value() ||
               level >= choice.maxBattleLevel.value();
    });
    return choices;
}

}  // namespace

void UserDataDungeon::MakeDungeon() {
    playingDungeonSpotIndex = 0;
    dungeonLevel = 1;
    gameTimeInternalHour = kStartHour;
    playTimeInternalHour = 0;
    playingBattleSpots.clear();

    std::vector<int> usedIds;
    for (const auto& dungeon : GameDataManager::GetData().gameDataDungeon) {
        // Taken before the battles are appended, so that it marks this dungeon's first spot. If
        // the dungeons before it made 12 spots, its table positions count from index 12.
        const auto firstIndex = static_cast<int>(playingBattleSpots.size());
        AppendBattles(playingBattleSpots, dungeon, usedIds);
        InsertSpecialSpots(playingBattleSpots, dungeon, firstIndex);
    }
}

// Call this after `MakeDungeon`, which clears the list, and before any spot is cleared. The
// insertion moves every spot back by one but leaves `playingDungeonSpotIndex` alone, so only at
// index 0 does the run stand on the new chest.
void UserDataDungeon::AddChestSpotAtFirst(const std::vector<int>& chestBoxIds) {
    if (chestBoxIds.empty()) return;
    playingBattleSpots.insert(
        playingBattleSpots.begin(),
        NewSpot({.method = EnumDataBattleSpotMethod::Chest, .dungeonId = kFirstDungeonId, .customDatas = chestBoxIds}));
    for (const int boxId : chestBoxIds) {
        // This is the run's own `AddItem`, which raises no events. Boxes that share a key add up
        // in one stack, and a box without a key adds nothing.
        if (const auto key = GameDataManager::GetData().gameDataChestBox[boxId].keyItemId) AddItem(key.value(), 1);
    }
}

std::shared_ptr<UserDataBattleSpot> UserDataDungeon::MakeSubDungeon(int dungeonKind) {
    const auto& sub = GameDataManager::GetData().gameDataDungeonSub[dungeonKind];
    const auto choices = BattlesForLevel(sub.spotGroupId.value(), dungeonLevel);
    // A floor that no battle of the group is meant for gets the special spot, which suits every floor.
    if (!choices.empty() && RollInclusive(0, kRareSpotOdds - 1) != 0) {
        // The emptiness test above comes first, so a random value is never asked of an empty list.
        // `dungeonId` holds the sub-dungeon's kind here, not a row of the main table.
        return playingSubDungeonSpot = NewBattle(ShuffeUtility::RandomValue(choices), dungeonKind);
    }
    const auto spot = NewSpot({.method = sub.specialSpotData.method.value(), .dungeonId = dungeonKind});
    if (spot->method == EnumDataBattleSpotMethod::Chest) {
        spot->customDatas = RollChestBoxes(sub.specialSpotData.customDatas);
    }
    return playingSubDungeonSpot = spot;
}

std::shared_ptr<UserDataBattleSpot> UserDataDungeon::GetPlayingBattleSpot() const {
    // Throws once the last spot has been cleared, because the index then equals the size.
    return playingBattleSpots.at(playingDungeonSpotIndex);
}

// Moves the main road on by one spot. Clearing a battle at index 4 on level 5 leads to index 5 and
// level 6; clearing a chest or a store there leaves the level at 5.
void UserDataDungeon::ClearBattleSpot() {
    const auto spot = GetPlayingBattleSpot();
    if (spot->method == EnumDataBattleSpotMethod::Battle) ++dungeonLevel;
    spot->isCleared = true;
    ++playingDungeonSpotIndex;
}

// Keeps one stack per id, and no stack with a count of zero or less. Using 5 of a stack of 3
// removes the stack and returns null, just as using exactly 3 does. A non-positive size for an
// item that isn't held changes nothing.
std::shared_ptr<UserDataItem> UserDataDungeon::AddItem(int id, int size) {
    const auto item = GetItem(id);
    if (!item) return size > 0 ? items.emplace_back(std::make_shared<UserDataItem>(id, size)) : nullptr;

    item->count += size;
    if (item->count > 0) return item;
    // `item` is a pointer of its own, not a reference into `items`, so it stays valid while the
    // vector shifts its elements.
    std::erase(items, item);
    return nullptr;
}

int UserDataDungeon::ItemCount() const {
    int count = 0;
    // Adds up the counts, not the stacks: stacks of 3 and 2 make 5.
    for (const auto& item : items) count += item->count;
    return count;
}

std::shared_ptr<UserDataItem> UserDataDungeon::GetItem(int id) const {
    const auto found = std::ranges::find(items, id, &UserDataItem::id);
    return found == items.end() ? nullptr : *found;
}

void UserDataDungeon::AddEquipItem(std::shared_ptr<UserDataEquipItem> equipItemData) {
    if (equipItemData) equipItems.push_back(std::move(equipItemData));
}

std::shared_ptr<UserDataEquipItem> UserDataDungeon::GetEquipItem(std::uint64_t createId) const {
    // Searches by `createId`, since several pieces may share one `id`.
    const auto found = std::ranges::find(equipItems, createId, &UserDataEquipItem::createId);
    return found == equipItems.end() ? nullptr : *found;
}

const UserDataEquipItem& UserDataDungeon::WornEquipItem(std::uint64_t createId) const {
    // The reference outlives the local pointer because `equipItems` still owns the piece. Don't
    // keep it across `RemoveEquipItem`, which may free the piece.
    if (const auto piece = GetEquipItem(createId)) return *piece;
    throw Error("A slot names equipment " + std::to_string(createId) + ", which the run does not hold");
}

void UserDataDungeon::RemoveEquipItem(std::uint64_t createId) {
    std::erase_if(equipItems, [createId](const auto& piece) { return piece->createId == createId; });
}

std::vector<int> UserDataDungeon::GetHasCardIds(BattleTeam team) const {
    std::vector<int> cardIds;
    for (const auto& character : characters) {
        if (character->team != team) continue;
        for (const auto& entry : character->cardDeck) cardIds.push_back(entry->id);
    }
    return cardIds;
}

std::vector<EnumDataBattleAttr> UserDataDungeon::GetSelectAbleAttrs(BattleTeam team) const {
    using enum EnumDataBattleAttr;
    std::vector<EnumDataBattleAttr> attrs;
    for (const int cardId : GetHasCardIds(team)) {
        // A card without an attribute counts as `None` and is then left out, so the result holds
        // three attributes at most and is empty for a team without elemental cards.
        const auto attr = GameDataManager::GetData().gameDataCard[cardId].attr.value_or(None);
        const bool isElement = attr == Fire || attr == Ice || attr == Lightning;
        if (isElement && std::ranges::count(attrs, attr) == 0) attrs.push_back(attr);
    }
    return attrs;
}

}  // namespace game
