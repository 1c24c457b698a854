/*
 * Sets up one spot of a dungeon and runs its fight: it brings in monsters, chests or a store,
 * places each team in a row and reports when a team has fallen. Init creates enemies and adds
 * their records to the run, while Load rebuilds them from those records, and both start with
 * BaseSetting. After that the list characters is what the other methods share. Admit adds to it
 * and subscribes to each death, Ready sorts it, TimeUpdate and Clear pass calls on to its members,
 * and End empties it and unsubscribes.
 */
#include "game/battle/battle_spot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigidbody.h"
#include "engine/sky/sky.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/shuffe_utility.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/rooms/chest_box.h"
#include "game/dungeon/rooms/search_spot.h"
#include "game/dungeon/shorthands.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/store/ui_popup_store.h"

namespace game {
namespace {

using Method = EnumDataBattleSpotMethod;
using Monster = GameDataMonsterGroup::_group;

constexpr int kChestSpotId = 10002;
constexpr int kStoreSpotId = 10003;
constexpr int kRestSpotId = 10004;
// In a data row this stands for a random choice, both for the monster within its group and for its
// line.
constexpr int kRandomPick = -1;
/// The middle one sets off first.
constexpr int kWalkOrder[] = {1, 0, 2};
constexpr float kOutOfSight = 10;

// A battle record names its own row, and chests, stores and rests share one fixed row each. Any
// other method keeps the id set in the scene.
int SpotIdOf(const UserDataBattleSpot& record, int sceneSpotId) {
    switch (record.method) {
        case Method::Battle: return record.id;
        case Method::Chest: return kChestSpotId;
        case Method::Store: return kStoreSpotId;
        case Method::Rest: return kRestSpotId;
        default: return sceneSpotId;
    }
}

Monster PickMonster(const GameDataBattleSpot::_monsters& entry) {
    const std::vector<Monster>& group = GameDataManager::GetData().gameDataMonsterGroup[entry.id].group;
    // A fixed index must lie within the group, because at() throws outside it.
    if (entry.useIndex != kRandomPick) return group.at(entry.useIndex.value());

    // A scene without a sky counts as day.
    const bool isNight = Sky::Current() && Sky::Current()->IsNight();
    const auto now = isNight ? EnumDataShowSituation::Night : EnumDataShowSituation::Day;
    // Filtered in a copy, since the group belongs to the shared game data.
    std::vector<Monster> about = group;
    std::erase_if(about, [now](const Monster& monster) { return monster.situation != now; });
    // When no monster of the group fits the time of day, the whole group is used, so a group with
    // day monsters alone still yields one at night.
    return ShuffeUtility::RandomValue(about.empty() ? group : about);
}

Quat Facing(Vec3 from, Vec3 to) {
    // Turns about the vertical axis alone, whatever the difference in height. A point straight
    // behind, at (0, 0, -1) from here, gives 180 degrees.
    return Quat::Euler(0, std::atan2(to.x - from.x, to.z - from.z) * kRadiansToDegrees, 0);
}

}  // namespace

REGISTER_TYPE(BattleSpotTeamPosition, Component)
REGISTER_TYPE(StoreHouse, Component)
REGISTER_TYPE(BattleSpot, Component, OnMoveNextSpot, HideCharacters, ShowCharacters, SetYPosition)

void StoreHouse::Show() {
    houseObject->SetActive(true);
}

void StoreHouse::Hide() {
    houseObject->SetActive(false);
    FXHelper::Play(fxHide);
}

void BattleSpot::BaseSetting(ClearedCallback onCleared) {
    onCleared_ = std::move(onCleared);
    // The record can replace the id set in the scene, so this has to happen before the row is
    // looked up.
    if (spotUserData) spotId = SpotIdOf(*spotUserData, spotId);
    spotGameData = &GameDataManager::GetData().gameDataBattleSpot[spotId];
    // A spot that is set up again lets go of its former characters, or their deaths would still be
    // reported here. Entries may be null by now.
    for (const Ref<BattleCharacter> character : std::exchange(characters, {})) {
        if (character) character->onDead.Unsubscribe(this);
    }

    // The data row overrides the scene where it has a value, and otherwise the scene's own value
    // stays. The same holds for the enemy spacing below.
    characterCameraOffset.y = spotGameData->position.cameraOffsetY.value_or(characterCameraOffset.y);
    const auto enemyRow = std::ranges::find(widthDistances, BattleTeam::Enemy, &WidthDistance::team);
    if (enemyRow != widthDistances.end())
        enemyRow->distance = spotGameData->position.space.value_or(enemyRow->distance);
    if (rootSearchSpots) searchSpots = rootSearchSpots->GetObject()->GetComponentsInChildren<SearchSpot>();
}

void BattleSpot::Init(ClearedCallback onCleared) {
    BaseSetting(std::move(onCleared));
    // Without a record the spot keeps its base settings and gets no enemies or store.
    if (!spotUserData) return;
    if (spotUserData->method == Method::Battle) InitBattleSpot();
    if (spotUserData->method == Method::Chest) InitChestBox();
    if (spotUserData->method == Method::Store) InitStoreSpot();
}

void BattleSpot::Load(ClearedCallback onCleared) {
    BaseSetting(std::move(onCleared));
    if (!spotUserData) return;
    if (spotUserData->method == Method::Battle) LoadBattleSpot();
    if (spotUserData->method == Method::Chest) LoadChestBox();
    if (spotUserData->method == Method::Store) InitStoreSpot();
}

void BattleSpot::InitBattleSpot() {
    for (const GameDataBattleSpot::_monsters& entry : spotGameData->monsters) {
        const Monster monster = PickMonster(entry);
        const int line = entry.line == kRandomPick ? App().GetRandom().Range(0, 2) : entry.line.value();
        // In a dungeon of level 4, an addLevel of 2 makes a monster of level 6, and a missing one
        // counts as 0.
        const int level = CurrentRun().dungeonLevel + entry.addLevel.value_or(0);
        // In a boss battle the monsters get drop id 0, whatever their group says.
        const int dropId = IsBossBattle() ? 0 : monster.dropId.value_or(0);
        AddEnemy(monster.id, line, level, monster.attr.value_or(EnumDataBattleAttr::None), monster.scale.value_or(1),
                 dropId,
                 /*isAddDungeonCharacter=*/true);
    }
    // Follows the loop because the start of the row depends on how many members there are.
    Reposition(BattleTeam::Enemy, /*useRotation=*/true);
}

void BattleSpot::InitChestBox() {
    for (const int boxId : spotUserData->customDatas) {
        const GameDataChestBox& box = GameDataManager::GetData().gameDataChestBox[boxId];
        // A chest is an enemy character too, so placing, death and clearing work as they do for
        // monsters.
        const Ref<BattleCharacter> chest =
            AddEnemy(box.battleCharacterId, /*line=*/0, /*level=*/1, EnumDataBattleAttr::None,
                     /*bodyScale=*/1, box.dropId, /*isAddDungeonCharacter=*/true);
        // Kept in the record, because LoadChestBox has nothing else to tell it which box this was.
        chest->characterUserData->boxId = boxId;
        chest->GetComponent<ChestBox>()->Setting(boxId);
    }
    Reposition(BattleTeam::Enemy, /*useRotation=*/false);
}

void BattleSpot::InitStoreSpot() {
    if (storeHouse) storeHouse->Show();
}

Ref<BattleCharacter> BattleSpot::AddEnemy(int id, int line, int level, EnumDataBattleAttr attr, float bodyScale,
                                          int dropId, bool isAddDungeonCharacter) {
    const auto record = std::make_shared<UserDataCharacter>(id, BattleTeam::Enemy);
    record->level = level;
    // Level 1 is the base and gets no upgrade, so level 4 gets three.
    for (int i = 1; i < level; ++i) record->AddUpgradeItem(EnumDataCharacterUpgradeKind::Stat);
    record->nowAttr = attr;
    record->bodyScale = bodyScale;
    record->dropId = dropId;
    // A record in the run is what a later Load rebuilds the enemy from. With false the enemy
    // exists just for this visit.
    if (isAddDungeonCharacter) CurrentRun().characters.push_back(record);

    const Ref<BattleCharacter> enemy = SpawnEnemy(record);
    enemy->firstLine = line;
    enemy->SettingAggressive();
    enemy->SettingComplete();
    return enemy;
}

// Used for new and for saved enemies alike, so whatever it needs must already be in the record. It
// does not add the record to the run, which lets RebuildSavedEnemies loop over that list while
// calling it.
Ref<BattleCharacter> BattleSpot::SpawnEnemy(std::shared_ptr<UserDataCharacter> record) {
    const auto enemy =
        SpawnOrg(GameDataManager::Instance().GetBattleCharacter(record->id))->GetComponent<BattleCharacter>();
    enemy->Setting(record, record->bodyScale, DungeonManager::Instance().panelBattle->CreateCharacterCanvas(record));
    enemy->dropId = record->dropId;
    // Hidden until BattleReady or ShowCharacters switches it on.
    enemy->Display->SetActive(false);
    Admit(enemy);
    return enemy;
}

void BattleSpot::Admit(Ref<BattleCharacter> character) {
    // A character that is already here is skipped, or its death would be handled twice.
    if (std::ranges::find(characters, character) != characters.end()) return;
    character->onDead.Subscribe(this, &BattleSpot::OnDead);
    characters.push_back(character);
}

BattleSpot::Characters BattleSpot::RebuildSavedEnemies() {
    for (const std::shared_ptr<UserDataCharacter>& record : CurrentRun().characters) {
        if (record->team == BattleTeam::Enemy) SpawnEnemy(record);
    }
    // Returned as a copy, so the callers' loops do not depend on the list staying unchanged.
    // BaseSetting emptied it just before, so it holds the rebuilt enemies and nobody else.
    return characters;
}

void BattleSpot::LoadBattleSpot() {
    const Characters enemies = RebuildSavedEnemies();
    Reposition(BattleTeam::Enemy, /*useRotation=*/true);
    for (const Ref<BattleCharacter> enemy : enemies) enemy->SettingComplete();
}

void BattleSpot::LoadChestBox() {
    const Characters chests = RebuildSavedEnemies();
    Reposition(BattleTeam::Enemy, /*useRotation=*/false);
    for (const Ref<BattleCharacter> chest : chests) {
        chest->GetComponent<ChestBox>()->Setting(chest->characterUserData->boxId);
        chest->SettingComplete();
    }
}

float BattleSpot::SpacingOf(BattleTeam team) const {
    const auto row = std::ranges::find(widthDistances, team, &WidthDistance::team);
    // A team without spacing cannot be placed, so this ends in an error that names the team.
    if (row == widthDistances.end()) throw Error("widthDistances needs an entry for the team " + EnumName(team));
    return row->distance;
}

// Works in two ways. Without a callback the members are put in place at once, and with one they
// stay where they are and the places are handed over, so the caller can let them walk.
void BattleSpot::Reposition(BattleTeam team, bool useRotation,
                            const std::function<void(const std::vector<Vec3>&)>& onGetPositions) {
    Characters members = characters;
    std::erase_if(members, [team](Ref<BattleCharacter> character) { return character->team() != team; });
    const Transform& spot = *GetTransform();
    const Vec3 step = spot.Right() * SpacingOf(team);
    Vec3 point = spot.Position() - step * (static_cast<float>(members.size()) / 2);
    // Enemies form their row enemyDistance ahead of the spot, the other team level with it.
    if (team == BattleTeam::Enemy) point += spot.Forward() * enemyDistance;

    std::vector<Vec3> places;
    for (const Ref<BattleCharacter> member : members) {
        places.push_back(DungeonManager::PositionToGroundPosition(point, member->IsMosSky()));
        if (!onGetPositions) {
            Transform& transform = *member->GetTransform();
            if (useRotation)
                transform.SetRotation(member->IsEnemy() ? Facing(point, spot.Position()) : spot.Rotation());
            transform.SetPosition(places.back());
            // Restore and ShowCharacters bring the character back to this place.
            member->savePosition = places.back();
            member->saveRotation = transform.Rotation();
        }
        point += step;
    }
    if (onGetPositions) onGetPositions(places);
}

void BattleSpot::RegisterCharacters(const Characters& party, std::function<void(Ref<BattleCharacter>)> onMoveEnd) {
    for (const Ref<BattleCharacter> member : party) Admit(member);
    // The party must not be empty, because at(0) throws then.
    const BattleTeam team = party.at(0)->team();
    if (!onMoveEnd) return Reposition(team, /*useRotation=*/true);
    // Capturing by reference is fine, as Reposition calls this before it returns. Places come in
    // the order of the characters list, so the party has to be admitted in its own order and be
    // all there is of its team.
    Reposition(team, /*useRotation=*/true, [&](const std::vector<Vec3>& places) {
        // The walk order names three members, and at() throws for a smaller party. Each member
        // gets its own copy of onMoveEnd, so it is called per member and not once for the group.
        for (const int i : kWalkOrder) party.at(i)->Move(places.at(i), GetTransform()->Rotation(), onMoveEnd);
    });
}

void BattleSpot::Ready() {
    // Lowest Speed first, and equal ones keep their order. A later Reposition follows this new
    // order as well.
    std::ranges::stable_sort(characters, {}, &BattleCharacter::Speed);
    for (const Ref<BattleCharacter> character : characters) character->BattleReady();
}

void BattleSpot::TimeUpdate(float dt) {
    for (const Ref<BattleCharacter> character : characters) character->TimeUpdate(dt);
}

void BattleSpot::Clear() {
    for (const Ref<BattleCharacter> character : characters) character->BattleClear();
}

void BattleSpot::End() {
    if (characters.empty()) return;
    if (Row().method == Method::Store) UIPopupStore::Popup()->Reset();
    // There may be no run any more, and then the enemies are released without touching its
    // records.
    const std::shared_ptr<UserDataDungeon> run = UserDataManager::Instance().Dungeon;
    for (const Ref<BattleCharacter> character : std::exchange(characters, {})) {
        character->onDead.Unsubscribe(this);
        // The heroes are let go but live on with their records, as they move to the next spot.
        if (!character->IsEnemy()) continue;
        // A record left in the run would be rebuilt as an enemy by a later Load.
        if (run) std::erase(run->characters, character->characterUserData);
        character->Release();
    }
    onCleared_ = nullptr;
}

int BattleSpot::GetLiveCharacterCount(BattleTeam team) const {
    const auto lives = [team](Ref<BattleCharacter> character) {
        return character->team() == team && character->IsAlive();
    };
    return static_cast<int>(std::ranges::count_if(characters, lives));
}

void BattleSpot::OnDead(Ref<BattleCharacter> chr, bool isSelfDead) {
    // Deaths before the last one of a team are not reported.
    if (GetLiveCharacterCount(chr->team()) > 0) return;
    // The spot clears itself in this case, before the report goes out, and the second argument of
    // the report is then false. The first one tells whether it was the enemies who fell.
    if (isSelfDead) Clear();
    // The callback is copied, because it may lead to End, which resets onCleared_ while the call
    // is still running.
    if (const ClearedCallback report = onCleared_) report(chr->IsEnemy(), !isSelfDead);
}

const GameDataBattleSpot& BattleSpot::Row() {
    // Looked up on first use, so the row can be asked for before BaseSetting has run.
    if (!spotGameData) spotGameData = &GameDataManager::GetData().gameDataBattleSpot[spotId];
    return *spotGameData;
}

bool BattleSpot::IsBossBattle() const {
    return GameDataManager::GetData().gameDataBattleSpot[spotId].enemyKind == EnumDataEnemyKind::Boss;
}

std::string BattleSpot::GetBGMMove() {
    // A moveId of 3 gives "move-3". The id must be set in the row, since value() throws on an
    // empty one, and the two methods below work the same way.
    return fmt::format("move-{}", Row().bgm.moveId.value());
}

std::string BattleSpot::GetBGMBattle() {
    return fmt::format("battle-{}", Row().bgm.battleId.value());
}

std::string BattleSpot::GetBGMPlace() {
    return fmt::format("place-{}", Row().bgm.placeId.value());
}

bool BattleSpot::HasSubDungeon() const {
    const int percent = GameDataManager::GetData().gameDataDungeon[spotUserData->dungeonId].showSubDungeon.value_or(0);
    // A value of 30 accepts rolls from 0 to 29, and a missing one counts as 0 and accepts none.
    // Each call rolls again, so the answer has to be kept by whoever needs it twice.
    return App().GetRandom().Range(0, 100) < percent;
}

int BattleSpot::GetStoryId(EnumDataStoryTimming timming) const {
    // Reads spotGameData directly and not through Row(), so BaseSetting must have run.
    const auto& stories = spotGameData->story;
    // A first entry without a timing means that the spot has no story, and 0 is the answer for
    // that as well as for a timing that is not found.
    if (stories.empty() || !stories.front().timming) return 0;
    const auto found = std::ranges::find_if(stories, [timming](const auto& story) { return story.timming == timming; });
    return found == stories.end() ? 0 : found->id.value();
}

bool BattleSpot::PlayCinematicCut(CinematicCut::Timing timing, std::function<void()> onEnd) {
    for (const Ref<CinematicCut> cut : cinematicCuts) {
        if (!cut->IsPlayable(timing)) continue;
        // The first playable cut wins. The callback is moved away here, which is fine because the
        // method returns right after.
        cut->Play(std::move(onEnd));
        return true;
    }
    // Called at once when nothing can be played, so the caller goes on in either case. It must not
    // be empty, as calling an empty std::function throws.
    onEnd();
    return false;
}

void BattleSpot::CancelCinematicCut() {
    // A cut may have hidden the characters, so they are brought back even if none is playing now.
    ShowCharacters(/*isShowDisplay=*/true);
    const auto playing = std::ranges::find_if(cinematicCuts, &CinematicCut::IsPlaying);
    if (playing != cinematicCuts.end()) (*playing)->End();
}

void BattleSpot::ShowCharacters(bool isShowDisplay) {
    for (const Ref<BattleCharacter> character : characters) {
        // Taken from savePosition and not worked out from the current height, so this also holds
        // after HideCharacters was called twice.
        character->GetTransform()->SetPosition(character->savePosition);
        character->RB->isKinematic = character->IsMosSky();
        character->Display->SetActive(isShowDisplay);
    }
}

void BattleSpot::HideCharacters() {
    for (const Ref<BattleCharacter> character : characters) {
        // A free body would be put back on the ground.
        character->RB->isKinematic = true;
        Transform& transform = *character->GetTransform();
        // Lowers the character by 10 from wherever it is and leaves savePosition alone, so
        // ShowCharacters can find the way back.
        transform.SetLocalPosition(transform.LocalPosition() + Vec3::Down() * kOutOfSight);
    }
}

void BattleSpot::HideStoreObject() {
    if (storeHouse) storeHouse->Hide();
}

void BattleSpot::OnMoveNextSpot() {
    // With no link or with several there is no single way on, and nothing happens.
    if (linkedBattleSpots.size() == 1) DungeonManager::Instance().MoveToBattleSpot(linkedBattleSpots.front());
}

void BattleSpot::SetYPosition() {
    // Starts 10 above the spot, so ground that lies somewhat higher is found too: a spot at height
    // 0 under ground at 2 is raised to 2. Without a hit it stays where it is.
    const Ray down{GetTransform()->Position() + Vec3::Up() * kOutOfSight, Vec3::Down()};
    if (const auto hit = Raycast(down, kUnlimited, {Layer::Ground})) GetTransform()->SetPosition(hit->point);
}

}  // namespace game
