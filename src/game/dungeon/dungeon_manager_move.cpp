/*
 * Moves the party from spot to spot and from room to room, and loads the scenes of the rooms. A
 * move ends the old spot, walks the party to the new one and lets the kind of spot decide between
 * a fight, a menu or nothing. A spot without links is the way out of a room: the heroes walk off,
 * the run steps on, and the next room is set up behind the fade before the same arrival code runs.
 * Setting up a room replaces both the current container and the current spot, so code after it
 * already works on the new room.
 */
#include <algorithm>

#include "engine/render/light.h"
#include "engine/scene/scenes.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_navigation.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/dungeon/shorthands.h"

namespace game {
namespace {

using Method = EnumDataBattleSpotMethod;

// The key by which GetRoomRoutine stops the old room's light loop before it starts another.
constexpr const char* kLightRoutine = "LightUpdateRoutine";
// Party positions in walking order. It must name each hero once, because WalkOutRoutine waits for
// as many arrivals as the party has members and would never finish if one did not set off.
constexpr int kWalkOutOrder[] = {1, 0, 2};
constexpr float kWalkOutInterval = 0.15f;
constexpr float kNewRoomFadeTime = 1;
constexpr float kArrivalPause = 0.5f;
constexpr int kEnemiesLeaveEventCode = 1;
constexpr float kPauseBeforeEnemiesLeave = 0.5f;
constexpr float kPauseAfterEnemiesLeave = 1;

/// Counts the party's arrivals, in a form that the walkers may keep after the routine is gone.
class Arrivals {
public:
    auto Callback() const {
        return [count = count_](Ref<BattleCharacter>) { ++*count; };
    }
    // Resumes when the shared count reaches the number given: for a party of three, on the third
    // arrival, whatever the order.
    auto Of(std::size_t walkers) const {
        return WaitUntil([count = count_, walkers] { return *count >= walkers; });
    }

private:
    std::shared_ptr<std::size_t> count_ = std::make_shared<std::size_t>(0);
};

// The room id counts only for battle rooms; other methods take the first entry of their kind. The
// result refers into the list itself, which lets GetRoomRoutine tell a room by its address. No
// match throws.
const RoomData& FindRoom(const std::vector<RoomData>& rooms, EnumDataDungeonKind kind, const UserDataBattleSpot& spot) {
    const auto found = std::ranges::find_if(rooms, [&](const RoomData& room) {
        const bool idMatches = spot.method != Method::Battle || room.roomId == spot.roomId;
        return room.dungeonKind == kind && room.method == spot.method && idMatches;
    });
    if (found != rooms.end()) return *found;
    throw Error(fmt::format("roomDatas has no {} room {} in {}", EnumName(spot.method), spot.roomId, EnumName(kind)));
}

// Forest hours belong to the individual dungeon, while other kinds are looked up by kind alone and
// ignore dungeonId.
void SetSkyHours(EnumDataDungeonKind kind, int dungeonId) {
    const DataContainers& data = GameDataManager::GetData();
    const GameDataDayLightHour& hours = kind == EnumDataDungeonKind::Forest
                                            ? data.gameDataDungeon[dungeonId].dayLightHour
                                            : data.gameDataDungeonSub[kind].dayLightHour;
    Weather().dayHour = hours.day;
    Weather().nightHour = hours.night;
    Weather().DayUpdate();
}

/// Together with the step to the next spot, so that no save can hold one room's flags and the other's index.
void LeaveRoom(UserDataDungeon& run) {
    run.dungeonClearSeed = 0;
    run.dungeonClearedBattle = false;
    run.dungeonClearedSubPortal = false;
    run.dungeonSubPortalIndex = SubDungeonPortal::kNone;
    run.playingSubDungeonSpot = nullptr;
    Weather().ChangeSnowToRain();
    Tutorials().ClearAlramInBattle();
}

// The list is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would be a risk across the waits.
Routine EnemiesLeaveRoutine(DungeonManager::Characters enemies) {
    co_await WaitSeconds(kPauseBeforeEnemiesLeave);
    for (const Ref<BattleCharacter> enemy : enemies) enemy->Hide(/*showFX=*/false);
    co_await WaitSeconds(kPauseAfterEnemiesLeave);
}

}  // namespace

// Needs a spot that has a link, as at(0) throws on an empty list.
void DungeonManager::MoveToNextSpot() {
    subDungeonPortal->Hide();
    MoveToBattleSpot(nowBattleSpot->linkedBattleSpots.at(0));
}

void DungeonManager::MoveToBattleSpot(Ref<BattleSpot> spot, Callback onChangeRoom) {
    StartRoutine(MoveToBattleSpotRoutine(spot, std::move(onChangeRoom), /*isFirstDungeon=*/false));
}

// The backbone of every walk. onChangeRoom, if given, replaces the usual step to the next spot of
// the run when the target leads out of the room. isFirstDungeon leaves the state alone and ends
// the routine on arrival, with no fight or menu.
Routine DungeonManager::MoveToBattleSpotRoutine(Ref<BattleSpot> spot, Callback onChangeRoom, bool isFirstDungeon) {
    panelBattle->panelNaviMenu->GetObject()->SetActive(false);
    co_await PlayEntryCutRoutine();

    if (!isFirstDungeon) SetState(State::Moving);
    SetCameraPriority(CMCameraKind::Move, kPhaseCameraPriority);
    const auto run = UserDataManager::Instance().Dungeon;
    // Walking music belongs to ordinary moves in the main dungeon; a sub-dungeon gets its battle
    // music in ArriveRoutine.
    if (!isFirstDungeon && !onChangeRoom && run && !run->playingSubDungeonSpot) {
        Music().ChangeMusic(nowBattleSpot->GetBGMMove(), kMusicCrossTime);
    }
    // The old spot is ended before the pointer moves on, and the cut above was also asked of the
    // old one.
    nowBattleSpot->End();
    nowBattleSpot = spot;

    // For a way out, ChangeRoomRoutine replaces nowBattleSpot again, so ArriveRoutine then deals
    // with a spot in the new room and not with the one passed in.
    if (spot->linkedBattleSpots.empty()) {
        co_await WalkOutRoutine();
        co_await ChangeRoomRoutine(onChangeRoom);
    }
    co_await ArriveRoutine(isFirstDungeon);
}

Routine DungeonManager::PlayEntryCutRoutine() {
    const Completion ended;
    // Without a cut to play, the state and the panels stay untouched.
    if (!nowBattleSpot->PlayCinematicCut(CinematicCut::Timing::Enter, ended.Callback())) co_return;

    SetState(State::Cinematic);
    const Ref<Object> panels[] = {panelPlayer->GetObject(), panelBattle->GetObject()};
    // Remembered one by one, so a panel that was hidden before the cut stays hidden after it.
    const bool wereShown[] = {panels[0]->IsActiveSelf(), panels[1]->IsActiveSelf()};
    for (const Ref<Object> panel : panels) panel->SetActive(false);
    cinematicDialogFrame->SetActive(true);
    co_await ended;

    cinematicDialogFrame->SetActive(false);
    // The timeline brings the panels back near its end, which a cancelled cut never reaches.
    for (const int i : {0, 1}) panels[i]->SetActive(wereShown[i]);
}

Routine DungeonManager::WalkOutRoutine() {
    const Arrivals arrivals;
    for (const int index : kWalkOutOrder) {
        // Hides the hero before counting, so once the count is full nobody is left in view. With
        // the order 1, 0, 2 the heroes set off at about 0, 0.15 and 0.3 s.
        const auto vanish = [count = arrivals.Callback()](Ref<BattleCharacter> hero) {
            hero->SetActive(false);
            count(hero);
        };
        // The way out passes behind the door's wall, where the numbers would float alone.
        characters.at(index)->Display->ShowCanvas(false);
        characters.at(index)->Move(nowBattleSpot->GetTransform()->Position(), GetTransform()->Rotation(), vanish);
        co_await WaitSeconds(kWalkOutInterval);
    }
    co_await arrivals.Of(characters.size());

    // The brain stays off until ChangeRoomRoutine has the party in the new room, so the cameras do
    // not follow the swap.
    SetCameraBrain(false);
    ShowFadeImage(true);
    co_await WaitSeconds(kFadeTime);
}

Routine DungeonManager::ChangeRoomRoutine(Callback onChangeRoom) {
    if (onChangeRoom) {
        // The callback has to leave the run at the spot to load, because SettingRoomRoutine reads
        // the playing spot from the run right afterwards.
        onChangeRoom();
    } else {
        CurrentRun().ClearBattleSpot();
        panelBattle->navigation->Next();
    }
    LeaveRoom(CurrentRun());
    co_await SettingRoomRoutine();

    nowBattleSpot->Init({});
    // Takes back the hiding done by WalkOutRoutine.
    for (const Ref<BattleCharacter> hero : characters) hero->SetActive(true);
    nowBattleSpot->RegisterCharacters(characters);
    nowBattleSpot->End();
    // The party is registered at the entry spot first, then the target becomes its first link;
    // ArriveRoutine registers the heroes there and waits for them to walk in.
    nowBattleSpot = nowBattleSpot->linkedBattleSpots.at(0);
    SetCameraBrain(true);
    if (CurrentRun().playingDungeonSpotIndex == 0) Music().ChangeMusic(nowBattleSpot->GetBGMMove(), kMusicCrossTime);

    co_await WaitSeconds(kFadeTime);
    HideFadeImage(kNewRoomFadeTime);
}

// Waits for the whole party, turns the cameras, then acts on the spot's method: a start spot ends
// here, a battle spot starts the fight, and the others open the menu.
Routine DungeonManager::ArriveRoutine(bool isFirstDungeon) {
    nowBattleSpot->Init(ClearCallback());
    const auto run = UserDataManager::Instance().Dungeon;
    const bool inSubDungeon = run && run->playingSubDungeonSpot;
    if (inSubDungeon) Music().ChangeMusic(nowBattleSpot->GetBGMBattle(), kMusicCrossTime);

    const Arrivals arrivals;
    nowBattleSpot->RegisterCharacters(characters, arrivals.Callback());
    co_await arrivals.Of(characters.size());

    const Method method = nowBattleSpot->spotUserData->method;
    if (!isFirstDungeon) SetState(State::MoveEnding);
    SetCameraPriority(method == Method::Start ? CMCameraKind::Title : CMCameraKind::Battle, kPhaseCameraPriority);
    TurnCamerasToSpot();
    co_await WaitSeconds(kArrivalPause);

    if (isFirstDungeon || method == Method::Start) co_return;
    if (method == Method::Battle) {
        // In a sub-dungeon this music has been playing since the walk began.
        if (!inSubDungeon) Music().ChangeMusic(nowBattleSpot->GetBGMBattle(), kMusicCrossTime);
        co_await StartBattleRoutine(/*isBattleReady=*/true, /*useMaxAP=*/false);
    } else {
        Music().ChangeMusic(nowBattleSpot->GetBGMPlace(), kMusicCrossTime);
        OpenSpotMenu();
    }
}

void DungeonManager::OpenSpotMenu() {
    for (const Ref<BattleCharacter> hero : characters) hero->Display->ClearMode();
    // OpenChestBox works only in this state.
    SetState(State::MenuSelect);
    panelBattle->OpenNaviMenu(nowBattleSpot);
    if (nowBattleSpot->spotUserData->method == Method::Store)
        SetCameraPriority(CMCameraKind::Store, kPhaseCameraPriority);
}

void DungeonManager::ClearAndMove() {
    StartRoutine(ClearAndMoveRoutine());
}

Routine DungeonManager::ClearAndMoveRoutine() {
    SetState(State::Clear);
    // Marked before the door's wait, so a save made while it opens already counts the fight as
    // won.
    CurrentRun().dungeonClearedBattle = true;
    // The door takes no tap here, since the party walks on by itself.
    nowRoomContainer->door->Open(/*enableTouchCollider=*/false, /*playSound=*/true);
    nowBattleSpot->HideStoreObject();
    co_await WaitSeconds(kDoorOpeningTime);
    MoveToNextSpot();
}

// Id 0 means no story. Lines play in order, and event lines with a code other than the known one
// pass without effect.
Routine DungeonManager::PlayStoryRoutine(int storyId, bool isPushState) {
    if (storyId == 0) co_return;
    DialogManager& dialogue = DialogManager::Instance();
    if (isPushState) PushState(State::Dialog);
    dialogue.StartDialog();

    for (const GameDataStory::_dialogs& line : GameDataManager::GetData().gameDataStory[storyId].dialogs) {
        if (line.type == EnumDataStoryType::Dialog) {
            co_await dialogue.PushRoutine(line.characterId, TextHelper::Get(line.text));
        } else if (line.type == EnumDataStoryType::Event && line.code == kEnemiesLeaveEventCode) {
            co_await EnemiesLeaveRoutine(GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam));
        }
        // Checked after each line, so a skip drops the remaining lines, events included.
        if (dialogue.IsSkipped) break;
    }

    if (isPushState) PopState(State::Dialog);
    dialogue.EndDialog();
    std::vector<int>& played = UserDataManager::Instance().Player->playedStoryIds;
    // Noted once however often the story plays, and also when it was skipped.
    if (std::ranges::count(played, storyId) == 0) played.push_back(storyId);
}

Routine DungeonManager::SettingRoomRoutine() {
    const std::shared_ptr<UserDataBattleSpot> spot = CurrentRun().GetPlayingBattleSpot();
    co_await GetRoomRoutine(GameDataManager::GetData().gameDataDungeon[spot->dungeonId].kind, spot);
}

Routine DungeonManager::GetRoomRoutine(EnumDataDungeonKind dungeonKind,
                                       std::shared_ptr<UserDataBattleSpot> spotUserData) {
    const RoomData& room = FindRoom(roomDatas, dungeonKind, *spotUserData);
    // Stopped before the scene is unloaded, because the loop holds on to the old room's light.
    StopRoutine(kLightRoutine);
    // Two spots that use the same room entry share the loaded scene; Setting then prepares it for
    // the new spot.
    if (&room != nowRoomData) co_await LoadRoomSceneRoutine(&room);

    Scene* scene = App().GetScenes().Find(room.sceneName);
    if (!scene) throw Error("the room " + room.sceneName + " did not load");
    App().GetScenes().SetActive(*scene);
    // Relies on the scene's first root object carrying the RoomContainer.
    nowRoomContainer = scene->Roots().at(0)->GetComponent<RoomContainer>();
    nowBattleSpot = nowRoomContainer->Setting(spotUserData);
    SetSkyHours(dungeonKind, spotUserData->dungeonId);
    StartRoutine(LightUpdateRoutine(), kLightRoutine);
}

Routine DungeonManager::LoadRoomSceneRoutine(const RoomData* room) {
    Scenes& scenes = App().GetScenes();
    // Stores the new room and hands back the old one in one step; on the first load there is none,
    // and the unloading is skipped.
    if (const RoomData* lastRoom = std::exchange(nowRoomData, room)) {
        // The old room is the active scene, so the manager's own scene takes over before it is
        // unloaded.
        scenes.SetActive(*GetObject()->GetScene());
        const auto unload = scenes.Unload(lastRoom->sceneName);
        co_await WaitUntil([&] { return unload->isDone; });
    }

    const auto load = scenes.Load(room->sceneName, SceneMode::Additive);
    while (!load->isDone) {
        // During the first load the bar covers only the part after the pool's share: if that share
        // were 0.4, a half-loaded scene would show 0.7.
        if (!isLoaded) loadingProgress = Lerp(kPoolShareOfProgress, 1, load->progress);
        co_await NextFrame();
    }
    loadingProgress = 1;
    // Holds the first room back until the rest of the loading is done as well.
    co_await WaitUntil([this] { return isLoaded; });
}

// Copies the main light to the room's light each frame. A room without a light ends the loop at
// once; otherwise it runs until GetRoomRoutine stops it by name.
Routine DungeonManager::LightUpdateRoutine() {
    for (const Ref<Light> roomLight = nowRoomContainer->roomLight; roomLight; co_await NextFrame()) {
        roomLight->color = mainLight->color;
        roomLight->intensity = mainLight->intensity;
    }
}

}  // namespace game
