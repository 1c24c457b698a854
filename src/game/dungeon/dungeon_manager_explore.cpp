/*
 * Runs what the party does in a room outside a fight: searching, resting, opening chests, and
 * warping into and out of a sub-dungeon. Short entry methods start a coroutine and return at once,
 * so results arrive later through callbacks or state changes. The coroutines wait on timers and on
 * Completions that animations, walks and popups fire. They share the manager's current spot, party
 * and cameras, and the search and chest scenes borrow one camera by raising its priority and
 * lowering it afterwards. Changes that would look abrupt, such as swapping rooms or putting heroes
 * back, happen while the fade image covers the screen.
 */
#include "engine/animation/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/sky/sky.h"
#include "engine/tween/tween.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/shuffe_utility.h"
#include "game/core/text_helper.h"
#include "game/core/voice_pack.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/popups/ui_popup_battle_chest_box.h"
#include "game/dungeon/rooms/chest_box.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/search_spot.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/dungeon/shorthands.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

constexpr float kShortestSearch = 1.5f;
constexpr float kLongestSearch = 3;
constexpr float kDarkTimeAfterSearch = 1.5f;
constexpr float kFallingAsleepTime = 2;
constexpr float kSleepingTime = 1;
constexpr float kWakingMusicTime = 1;
// Share of maximum HP per hour of rest: 3 hours give back 30 percent.
constexpr float kHealPerRestHour = 0.1f;
// Chance per hour of rest: 2 hours make 0.4, and from 5 hours on the product reaches 1, so a
// change is practically certain.
constexpr float kWeatherChangePerRestHour = 0.2f;
constexpr float kWarpInterval = 0.1f;
/// Between the steps of a warp.
constexpr float kWarpPause = 0.5f;
constexpr float kDashBlend = 0.1f;
// Position in the party list of the hero who opens chests; the lookup uses at(), so a party of one
// throws.
constexpr int kOpenerIndex = 1;
// An offset on the world axes, which does not turn with the chest.
constexpr Vec3 kFromChestToOpener{0, 0, -1};

// The numbers are passed on as voice ids, so the order matters and counting starts at 1.
enum class ChestVoice { Trying = 1, Locked, Opened };

void Say(Ref<BattleCharacter> hero, VoiceAudioCategory category, int id = 1) {
    GameDataManager::Instance().PlayVoiceAudio(hero, category, id);
}

void Say(Ref<BattleCharacter> hero, ChestVoice line) {
    Say(hero, VoiceAudioCategory::ChestBox, static_cast<int>(line));
}

void Watch(VirtualCamera& camera, Ref<BattleCharacter> hero) {
    camera.follow = camera.lookAt = hero->GetTransform();
}

void ShowDisplays(const DungeonManager::Characters& party, bool shown) {
    for (const Ref<BattleCharacter> hero : party) hero->Display->SetActive(shown);
}

/// Whether the hero found anything.
Task<bool> SearchPoint(Ref<BattleCharacter> hero, Ref<SearchSpot> point, Ref<UIPanelBattle> hud) {
    Say(hero, VoiceAudioCategory::Search);
    co_await WaitSeconds(App().GetRandom().Range(kShortestSearch, kLongestSearch));
    // The hour is the one before the search, because EndSearchRoutine moves the clock only after
    // every hero has finished.
    const auto item = point->GetItem(hero->ID(), Weather().sky->Hour(), Weather().nowWeatherCategory);
    if (!item) co_return false;

    const Completion heldUp;
    hero->SearchFind(heldUp.Callback());
    co_await heldUp;

    // The item is booked before the popup opens, so keeping it does not depend on the popup being
    // closed.
    UserDataManager::Instance().AddEquipItem(item, /*isCallUpdate=*/true);
    const Completion closed;
    hud->OpenGetItem(item, closed.Callback());
    co_await closed;
    hero->animator->speed = 1;
    co_return true;
}

// Undoes the walk to the search point by putting the hero back at the saved pose.
void EndSearch(BattleCharacter& hero) {
    hero.SearchEnd();
    hero.GetTransform()->SetPosition(hero.savePosition);
    hero.GetTransform()->SetRotation(hero.saveRotation);
}

// The first chest is reached by a walk that reports its arrival. Later ones are a sideways dash,
// where the wait and the tween share one duration because no callback tells of the end.
Routine StepUpToChest(Ref<BattleCharacter> opener, Ref<ChestBox> chest, bool isFirst, Quat facing) {
    constexpr float kSidestepTime = 0.4f;
    const Vec3 place = chest->GetTransform()->Position() + kFromChestToOpener;
    Say(opener, VoiceAudioCategory::Attack);
    if (isFirst) {
        const Completion arrived;
        opener->Move(place, facing, arrived.Callback());
        co_await arrived;
    } else {
        opener->animator->CrossFade("DashRight", kDashBlend);
        tween::Move(opener->GetTransform(), place, kSidestepTime).SetEase(Ease::InOutQuad);
        co_await WaitSeconds(kSidestepTime);
    }
}

// Leaves the result in the chest itself: without the key it stays unopened, and
// OpenChestBoxRoutine reads IsOpened once all have been tried.
Routine TryChest(Ref<BattleCharacter> opener, Ref<ChestBox> chest) {
    constexpr float kBlend = 0.25f;
    constexpr float kKneelTime = 0.3f;
    constexpr float kPickTime = 1.2f;
    constexpr float kOutcomeTime = 1;
    opener->animator->CrossFadeNormalized("OpenChest", kBlend);
    co_await WaitSeconds(kKneelTime);
    Say(opener, ChestVoice::Trying);
    co_await WaitSeconds(kPickTime);

    UserDataManager& user = UserDataManager::Instance();
    // The key is looked up at each chest in turn, after the keys for earlier chests have been
    // deducted, so one key is not counted for two chests.
    if (chest->IsNeedKey() && !user.GetItem(chest->NeedKeyId())) {
        opener->animator->CrossFadeNormalized("OpenChestFail", kBlend);
        Say(opener, ChestVoice::Locked);
    } else {
        if (chest->IsNeedKey()) user.AddItem(chest->NeedKeyId(), -1, /*isCallUpdate=*/true);
        Say(opener, ChestVoice::Opened);
        co_await chest->OpenRoutine({});
    }
    co_await WaitSeconds(kOutcomeTime);
}

// Jump and turn overlap: the jump ends at 0.08 + 0.7 = 0.78 s and the turn at 0.4 + 0.3 = 0.7 s,
// so the wait of 1 s covers both. Lengthen it if either grows past that.
Routine JumpBack(Ref<BattleCharacter> opener, Vec3 position, Quat rotation) {
    constexpr float kHeight = 1.5f;
    constexpr float kTakeOffDelay = 0.08f;
    constexpr float kFlightTime = 0.7f;
    constexpr float kTurnDelay = 0.4f;
    constexpr float kTurnTime = 0.3f;
    constexpr float kWholeTime = 1;
    opener->animator->CrossFade("DashBack", kDashBlend);
    tween::Jump(opener->GetTransform(), position, kHeight, 1, kFlightTime).SetDelay(kTakeOffDelay);
    tween::Rotate(opener->GetTransform(), rotation, kTurnTime).SetDelay(kTurnDelay);
    co_await WaitSeconds(kWholeTime);
    // Stores the home pose as the saved one, so that whatever returns heroes to it later, such as
    // EndSearch, does not use a place beside a chest.
    opener->savePosition = position;
    opener->saveRotation = rotation;
}

}  // namespace

void DungeonManager::Search(std::function<void(bool)> onEnd) {
    StartRoutine(SearchRoutine(std::move(onEnd)));
}

// All heroes set off together, but their searches play one after another with the camera on the
// hero whose turn it is. One find is enough to make the result true, and onEnd hears it only after
// the menu and music are back.
Routine DungeonManager::SearchRoutine(std::function<void(bool)> onEnd) {
    SetState(State::Search);
    const Ref<Object> menu = panelBattle->panelNaviMenu->GetObject();
    menu->SetActive(false);
    Music().SetMusic("search");
    const Ref<VirtualCamera> camera = GetCMCamera(CMCameraKind::Search);
    camera->priority = kCloseUpCameraPriority;

    // Points and heroes are shuffled separately, so who searches where is random. The spot needs
    // at least as many search points as there are heroes, or at() below throws.
    const auto points = ShuffeUtility::Shuffle(nowBattleSpot->searchSpots);
    const Characters searchers = ShuffeUtility::Shuffle(characters);
    const Completion firstArrived;
    Watch(*camera, searchers.front());
    searchers.front()->Search(points.at(0)->GetTransform(), firstArrived.Callback());
    for (std::size_t i = 1; i < searchers.size(); ++i) searchers[i]->Search(points.at(i)->GetTransform(), {});
    // Only the first hero's arrival is awaited; the others have the length of the earlier searches
    // to reach their points.
    co_await firstArrived;

    bool found = false;
    for (std::size_t i = 0; i < searchers.size(); ++i) {
        Watch(*camera, searchers[i]);
        if (co_await SearchPoint(searchers[i], points[i], panelBattle)) found = true;
    }
    co_await EndSearchRoutine(found);

    menu->SetActive(true);
    Music().SetMusic(nowBattleSpot->GetBGMPlace());
    onEnd(found);
}

// Puts the heroes back in the dark, so their jump to the saved places is not seen. The text box
// appears only when nothing was found and is hidden before the picture returns.
Routine DungeonManager::EndSearchRoutine(bool found) {
    ShowFadeImage(true);
    co_await WaitSeconds(kFadeTime);
    if (!found) {
        fullSizeTextBox->SetText(TextHelper::Get("아무것도 발견하지 못했다..."));
        fullSizeTextBox->Show(kFadeTime);
    }
    GetCMCamera(CMCameraKind::Search)->priority = kLoweredCameraPriority;
    for (const Ref<BattleCharacter> hero : characters) EndSearch(*hero);
    co_await WaitSeconds(kDarkTimeAfterSearch);

    if (!found) {
        fullSizeTextBox->Hide(kFadeTime);
        co_await WaitSeconds(kFadeTime);
    }
    // A search costs one hour whether or not it found anything; the remainder wraps the last hour
    // of the day to 0.
    Weather().sky->SetTime((Weather().sky->Hour() + 1) % kHoursADay);
    HideFadeImage(kFadeTime);
}

void DungeonManager::Rest(int restHour, Callback onCompleted) {
    StartRoutine(RestRoutine(restHour, std::move(onCompleted)));
}

// The state is pushed and later popped, so the one from before the rest comes back without being
// remembered here.
Routine DungeonManager::RestRoutine(int restHour, Callback onCompleted) {
    PushState(State::Rest);
    Music().SetVolume(0);
    ShowFadeImage(true);
    co_await WaitSeconds(kFallingAsleepTime);

    // The callback uses up the tent, so its good is done in the same step: no save can hold one without the other.
    if (onCompleted) onCompleted();
    const auto hours = static_cast<float>(restHour);
    Weather().AddHours(hours, /*isHourClock=*/true);
    // One draw covers the whole rest: for 3 hours, a value below 0.6 changes the weather.
    if (App().GetRandom().Value() < hours * kWeatherChangePerRestHour)
        Weather().ChangeWeather(WeatherManager::kRandomPreset);
    for (const Ref<BattleCharacter> hero : characters) {
        // The gain is rounded for each hero: 3 hours at a maximum of 125 HP is 37.5 before
        // rounding, added to the current HP.
        hero->SetHP(hero->HP() + RoundToInt(hours * kHealPerRestHour * static_cast<float>(hero->MaxHP())));
    }
    co_await WaitSeconds(kSleepingTime);

    HideFadeImage(kFadeTime);
    PopState(State::Rest);
    Music().SetVolume(1, kWakingMusicTime);
}

// Does nothing outside the spot menu. Chests stand among the spot's characters, and those found
// are opened in the order in which the spot lists them.
void DungeonManager::OpenChestBox() {
    if (state() != State::MenuSelect) return;
    std::vector<Ref<ChestBox>> boxes;
    for (const Ref<BattleCharacter> character : nowBattleSpot->characters) {
        if (const Ref<ChestBox> box = character->GetComponent<ChestBox>()) boxes.push_back(box);
    }
    StartRoutine(OpenChestBoxRoutine(std::move(boxes)));
}

// The opener tries every chest in turn and jumps home. If all are open the spot is cleared;
// otherwise a popup lets the player fight for the rest or give them up. With no chests the
// all-open test holds, so the spot is cleared straight away.
Routine DungeonManager::OpenChestBoxRoutine(std::vector<Ref<ChestBox>> boxes) {
    BeginSeededRewards();
    ShowDisplays(characters, false);
    panelBattle->panelNaviMenu->GetObject()->SetActive(false);

    const Ref<BattleCharacter> opener = characters.at(kOpenerIndex);
    // Copied before the opener moves, as the way back needs the pose from before the first chest.
    const Vec3 home = opener->savePosition;
    const Quat facing = opener->saveRotation;
    const Ref<VirtualCamera> camera = GetCMCamera(CMCameraKind::Search);
    camera->priority = kCloseUpCameraPriority;
    Watch(*camera, opener);
    for (const Ref<ChestBox> chest : boxes) {
        co_await StepUpToChest(opener, chest, chest == boxes.front(), facing);
        co_await TryChest(opener, chest);
    }
    camera->priority = kLoweredCameraPriority;
    co_await JumpBack(opener, home, facing);
    ShowDisplays(characters, true);

    if (!std::ranges::all_of(boxes, [](Ref<ChestBox> chest) { return chest->IsOpened; })) {
        const Completion<bool> fights;
        UIPopupBattleChestBox::Popup()->Open(boxes, fights.Callback());
        if (co_await fights) {
            CurrentRun().dungeonClearSeed = 0;
            Music().ChangeMusic(nowBattleSpot->GetBGMBattle(), kMusicCrossTime);
            StartBattle(/*isBattleReady=*/true, /*useMaxAP=*/true);
            // Until the fight has a state of its own, a restart opens the chests again.
            co_await WaitWhile([this] { return CheckState(State::FarmingItem); });
            // Leaves without the clear routine, since the fight has begun instead. The hold is
            // released only once the state is no longer FarmingItem.
            co_return rewardsHold_.Release();
        }
        // Reached when the player declines the fight; opened and unopened chests alike are removed
        // before the spot is cleared.
        for (const Ref<ChestBox> chest : boxes) chest->GetComponent<BattleCharacter>()->SelfDead();
    }
    co_await BattleSpotClearRoutine(/*withCinematicSlow=*/false, /*withClearMark=*/false);
}

// The place comes from the current room's marker, so the room must be set up first.
void DungeonManager::ShowPortal(int portalIndex) {
    subDungeonPortal->GetTransform()->SetPosition(nowRoomContainer->subDungeonPortal->Position());
    subDungeonPortal->Show(portalIndex);
}

void DungeonManager::WarpToSubDungeon(EnumDataDungeonKind kind) {
    StartRoutine(WarpToSubDungeonRoutine(kind));
}

Routine DungeonManager::WarpToSubDungeonRoutine(EnumDataDungeonKind kind) {
    // From here on the door takes no tap, and a save has the party on its way into the sub-dungeon.
    SetState(State::Moving);
    const std::shared_ptr<UserDataBattleSpot> spot = CurrentRun().MakeSubDungeon(static_cast<int>(kind));
    CurrentRun().dungeonClearedBattle = false;
    CurrentRun().dungeonClearSeed = 0;

    SetCameraBrain(false);
    panelBattle->panelNaviMenu->GetObject()->SetActive(false);
    // Must come before GetRoomRoutine, which points nowBattleSpot at the new room and would leave
    // the old spot unended.
    nowBattleSpot->End();
    co_await WarpPartyRoutine(&BattleCharacter::Warp);
    // Only the snow sub-dungeon touches the weather; ReturnFromSubDungeonRoutine and LeaveRoom
    // turn it back.
    if (kind == EnumDataDungeonKind::Snow) Weather().ChangeRainToSnow();
    ShowFadeImage(true);
    co_await WaitSeconds(kWarpPause);

    co_await GetRoomRoutine(kind, spot);
    nowBattleSpot->Init({});
    subDungeonPortal->Hide();
    co_await WarpInRoutine(CMCameraKind::Move);
    co_await WaitSeconds(kWarpPause);
    // The party appears at the entry spot and then walks to its first link like any other move, so
    // ArriveRoutine decides what happens there.
    MoveToBattleSpot(nowBattleSpot->linkedBattleSpots.at(0));
}

// Both run fields change before the first wait, so no save made during the warp can hold just one
// of them.
Routine DungeonManager::ReturnFromSubDungeonRoutine() {
    CurrentRun().dungeonClearedSubPortal = true;
    CurrentRun().playingSubDungeonSpot = nullptr;
    co_await WaitSeconds(kWarpPause);

    SetCameraBrain(false);
    co_await WarpPartyRoutine(&BattleCharacter::Warp);
    ShowFadeImage(true);
    co_await WaitSeconds(kFadeTime);

    nowBattleSpot->End();
    Weather().ChangeSnowToRain();
    co_await SettingRoomRoutine();
    // The party reappears directly at the linked spot instead of walking there. The door opens
    // silently and can be tapped, as the way on is now the player's choice.
    nowBattleSpot = nowBattleSpot->linkedBattleSpots.at(0);
    nowBattleSpot->BaseSetting({});
    nowRoomContainer->door->Open(/*enableTouchCollider=*/true, /*playSound=*/false);
    co_await WarpInRoutine(CMCameraKind::SelectDungeon);
}

// Expects the camera brain off and the screen dark. The priority is set before the brain comes
// back on, and the heroes appear once the fade has begun to lift.
Routine DungeonManager::WarpInRoutine(CMCameraKind camera) {
    nowBattleSpot->RegisterCharacters(characters);
    SetCameraPriority(camera, kPhaseCameraPriority);
    SetCameraBrain(true);
    HideFadeImage(kFadeTime);
    co_await WaitSeconds(kWarpPause);
    co_await WarpPartyRoutine(&BattleCharacter::WarpReturn);
}

// Takes the hero's method as a parameter, so leaving and returning share the same random order and
// spacing; three heroes take about 0.3 s.
Routine DungeonManager::WarpPartyRoutine(void (BattleCharacter::*warp)()) {
    const Characters order = ShuffeUtility::Shuffle(characters);
    for (const Ref<BattleCharacter> hero : order) {
        ((*hero).*warp)();
        co_await WaitSeconds(kWarpInterval);
    }
}

}  // namespace game
