/*
 * Turns game events into achievement progress in two ways. Collection kinds overwrite the saved
 * count with a fresh measure of the player's lists, at setup and again at the event they subscribe
 * to, whereas battle kinds add one to it when a kill leaves no enemy alive and their own win test
 * passes. The upgrade kind keeps no count and judges the piece that the event brings. Each Setting
 * calls its base first, since the parameters and texts it needs come through the row that the base
 * looks up.
 */
#include "game/screens/achievements/achievement_kinds.h"

#include <algorithm>

#include "game/battle/battle_character.h"
#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

constexpr int kWeaponCollection = 1;
constexpr int kStoneCollection = 2;
/// Lower ids are the base weapons, and stones that never drop.
constexpr int kFirstFindableWeaponId = 101;
constexpr int kFirstFindableStoneId = 10006;
constexpr int kPartySize = 3;

const UserDataPlayer& Player() {
    return *UserDataManager::Instance().Player;
}

template <class Record>
int CountRowsFrom(const Table<Record>& table, int firstId) {
    return static_cast<int>(std::ranges::count_if(table, [firstId](const Record& row) { return row.id >= firstId; }));
}

// True for an empty party as well, as `all_of` is when there is nothing to test.
template <class Test>
bool EveryHero(Test test) {
    return std::ranges::all_of(DungeonManager::Instance().characters, test);
}

template <class Test>
bool EveryEnemy(Test test) {
    return std::ranges::all_of(DungeonManager::Instance().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam), test);
}

/// The table ids of the weapon and the stones in a hero's slots.
std::vector<int> WornIds(Ref<BattleCharacter> hero) {
    std::vector<int> ids;
    // A create id of 0 is an empty slot. An id for which no piece is found is skipped too, so the
    // result can be shorter than the list of slots.
    for (const std::uint64_t createId : hero->characterUserData->equipItemCreateIds) {
        if (createId == 0) continue;
        if (const auto piece = UserDataManager::Instance().GetEquipItem(createId)) ids.push_back(piece->id);
    }
    return ids;
}

}  // namespace

REGISTER_TYPE(AchievementGetCard, Achievement)
REGISTER_TYPE(AchievementMissionClear, Achievement)
REGISTER_TYPE(AchievementGetEquipItem, Achievement)
REGISTER_TYPE(AchievementEquipUpgrade, Achievement)
REGISTER_TYPE(AchievementAce, Achievement)
REGISTER_TYPE(AchievementEquipOptionWin, Achievement)
REGISTER_TYPE(AchievementEquipAttrWin, Achievement)
REGISTER_TYPE(AchievementPerfectWin, Achievement)
REGISTER_TYPE(AchievementEquipItemPlayWin, Achievement)

void CollectionAchievement::Recount() {
    // Replaces the count instead of adding to it, so an event that is raised twice for one find
    // does not count it twice.
    achievementData->clearedCount = CountCollected();
}

// Counted on after completion too, as every start recounts it: a restart must show what the play did.
void CollectionAchievement::OnCollected() {
    Recount();
    // The completion check keeps the notice from being repeated while recounting goes on. A goal
    // already reached at setup is announced at the next event, because setup only recounts.
    if (!IsCompleted() && clearCount() >= completeCount) Complete();
}

void AchievementGetCard::Setting(std::shared_ptr<UserDataAchievement> record) {
    Achievement::Setting(std::move(record));
    completeCount = Parameter(0);
    condition = TextHelper::Get(dp->clearText, completeCount);
    CountOn(SystemManager::Instance().onGetCard);
}

int AchievementGetCard::CountCollected() const {
    return static_cast<int>(Player().gameSystem.gettedCardIds.size());
}

void AchievementMissionClear::Setting(std::shared_ptr<UserDataAchievement> record) {
    Achievement::Setting(std::move(record));
    // The goal is the number of rows in the mission table, so it moves when missions are added or
    // removed.
    completeCount = GameDataManager::GetData().gameDataMission.Count();
    condition = TextHelper::Get(dp->clearText);
    CountOn(SystemManager::Instance().onMissionClear);
}

int AchievementMissionClear::CountCollected() const {
    return static_cast<int>(Player().clearedMissionIds.size());
}

void AchievementGetEquipItem::Setting(std::shared_ptr<UserDataAchievement> record) {
    Achievement::Setting(std::move(record));
    condition = TextHelper::Get(dp->clearText);
    const DataContainers& data = GameDataManager::GetData();
    switch (Parameter(0)) {
        case kWeaponCollection: completeCount = CountRowsFrom(data.gameDataEqiupItem, kFirstFindableWeaponId); break;
        case kStoneCollection: completeCount = CountRowsFrom(data.gameDataVornStone, kFirstFindableStoneId); break;
        // Returns before subscribing. With `completeCount` still 0, the first event would
        // otherwise complete the achievement, since any count is at least 0.
        default: return;
    }
    CountOn(SystemManager::Instance().onGetEquipItem);
}

int AchievementGetEquipItem::CountCollected() const {
    // The find list mixes weapons and stones, so each id is sorted by kind here. For the weapon
    // collection the id must also reach the first findable one: 100 is left out, while 101 counts
    // if it is an equipment id.
    const auto belongs = [isStones = Parameter(0) == kStoneCollection](int id) {
        return isStones ? IsVornStoneId(id) : id >= kFirstFindableWeaponId && IsEquipmentId(id);
    };
    return static_cast<int>(std::ranges::count_if(Player().gameSystem.gettedEquipItems, belongs));
}

void AchievementEquipUpgrade::Setting(std::shared_ptr<UserDataAchievement> record) {
    Achievement::Setting(std::move(record));
    completeCount = Parameter(0);
    condition = TextHelper::Get(dp->clearText, completeCount);
    SystemManager::Instance().onEquipItemUpgrade.Subscribe(this, [this](std::shared_ptr<UserDataEquipItem> piece) {
        // Judges the single piece just upgraded, and `clearedCount` is left alone. A level that
        // jumps past the goal still passes.
        if (!IsCompleted() && piece->level >= completeCount) Complete();
    });
}

void WinAchievement::Setting(std::shared_ptr<UserDataAchievement> record) {
    Achievement::Setting(std::move(record));
    // The event's arguments are ignored, because a win is read from the state of all enemies and
    // not from the one that fell.
    SystemManager::Instance().onKillEnemy.Subscribe(this, [this](auto, auto) { OnKillEnemy(); });
}

void WinAchievement::OnKillEnemy() {
    // A kill that leaves another enemy standing ends here, so the kind's own test runs on a
    // finished battle. After completion no more wins are counted.
    if (IsCompleted() || !EveryEnemy([](auto enemy) { return enemy->IsDead(); }) || !WinCounts()) return;
    // The count goes up before it is compared. With a goal of 3, the first and second wins give a
    // progress notice and the third completes.
    ++achievementData->clearedCount < completeCount ? NoticeProgress() : Complete();
}

void AchievementAce::Setting(std::shared_ptr<UserDataAchievement> record) {
    WinAchievement::Setting(std::move(record));
    targetCharacterId = Parameter(0);
    completeCount = Parameter(1);
    condition = TextHelper::Get(dp->clearText, GameDataManager::GetCharacterName(targetCharacterId), completeCount);
}

bool AchievementAce::WinCounts() const {
    // One enemy killed by somebody else is enough to spoil the win, even if the target hero
    // strikes the last blow.
    return EveryEnemy(
        [this](auto enemy) { return enemy->characterUserData->killedByCharacterId == targetCharacterId; });
}

void AchievementEquipOptionWin::Setting(std::shared_ptr<UserDataAchievement> record) {
    WinAchievement::Setting(std::move(record));
    equipOptionId = Parameter(0);
    completeCount = Parameter(1);
    const auto& option = GameDataManager::GetData().gameDataEquipItemOption[equipOptionId];
    condition = TextHelper::Get(dp->clearText, TextHelper::Get(option.name), completeCount);
}

bool AchievementEquipOptionWin::WinCounts() const {
    // Worn ids include stones, so the equipment test has to come before the lookup in the
    // equipment table.
    const auto hasOption = [this](int id) {
        return IsEquipmentId(id) && GameDataManager::GetData().gameDataEqiupItem[id].optionId == equipOptionId;
    };
    // One matching piece per hero is enough, but a hero without any fails the whole party.
    return EveryHero([&hasOption](auto hero) { return std::ranges::any_of(WornIds(hero), hasOption); });
}

void AchievementEquipAttrWin::Setting(std::shared_ptr<UserDataAchievement> record) {
    WinAchievement::Setting(std::move(record));
    equipAttr = static_cast<EnumDataBattleAttr>(Parameter(0));
    completeCount = Parameter(1);
    const auto& attr = GameDataManager::GetData().gameDataAttr[equipAttr];
    condition = TextHelper::Get(dp->clearText, TextHelper::Get(attr.name), completeCount);
}

bool AchievementEquipAttrWin::WinCounts() const {
    // Reads the attribute each hero has at the last kill, so earlier changes during the battle do
    // not matter.
    return EveryHero([this](auto hero) { return hero->characterUserData->nowAttr == equipAttr; });
}

void AchievementPerfectWin::Setting(std::shared_ptr<UserDataAchievement> record) {
    WinAchievement::Setting(std::move(record));
    completeCount = Parameter(0);
    condition = TextHelper::Get(dp->clearText, completeCount);
}

bool AchievementPerfectWin::WinCounts() const {
    // HP is compared at the moment of the last kill. Damage that was healed before then does not
    // spoil the win.
    return EveryHero([](auto hero) { return hero->HP() == hero->MaxHP(); });
}

void AchievementEquipItemPlayWin::Setting(std::shared_ptr<UserDataAchievement> record) {
    WinAchievement::Setting(std::move(record));
    characterCount = Parameter(0);
    completeCount = Parameter(1);
    // The first two entries are the piece count and the win count, and the rest are item ids. A
    // row of {2, 5, 101, 102} asks for 5 wins with 2 pieces out of 101 and 102 worn.
    needEquipItemIds.assign(dp->condition.data.begin() + 2, dp->condition.data.end());
    // From the full party size of 3 upward, the text is filled with the win count alone.
    condition = characterCount < kPartySize ? TextHelper::Get(dp->clearText, characterCount, completeCount)
                                            : TextHelper::Get(dp->clearText, completeCount);
}

bool AchievementEquipItemPlayWin::WinCounts() const {
    const auto isListed = [this](int id) { return std::ranges::count(needEquipItemIds, id) > 0; };
    // Pieces are added up over the whole party, not heroes. One hero wearing two listed pieces
    // adds 2, and the same id on two heroes also adds 2.
    std::ptrdiff_t worn = 0;
    for (const auto hero : DungeonManager::Instance().characters)
        worn += std::ranges::count_if(WornIds(hero), isListed);
    return worn >= characterCount;
}

}  // namespace game
