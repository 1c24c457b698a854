/*
 * Brings the game from a freshly loaded scene to its first playable screen. Start waits for the
 * data check, the object pools and the party in that order, then goes on to the saved run, the
 * title or the first dungeon. DataCheckRoutine loads the tables, signs in and updates the user
 * data, and does nothing if the tables are already there. SettingBaseRoutine builds the heroes
 * through CreateCharacter, which also gives each its own camera. A failure that forbids play shows
 * a notice and then waits for ever, so that no later step runs.
 */
#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/camera/target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scenes.h"
#include "game/app/start_up.h"
#include "game/battle/battle_character.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/frame_count.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/character/character_render_textures.h"
#include "game/server/ad_manager.h"
#include "game/server/auth_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

constexpr float kGroupFraming = 0.5f;
constexpr float kGroupFramingPerHero = 0.05f;

/// A battle that the disk holds won, its rewards not yet all collected. The first battle is kept from its winning blow
/// on, though its code is set only when its cards are offered, and its clear is taken up again as any battle's.
bool HoldsAWonBattle() {
    // With no run on disk the answer is false, and the state is not looked at.
    const auto& run = UserDataManager::Instance().Dungeon;
    return run && (run->dungeonState == DungeonState::Clearing || run->dungeonState == DungeonState::Clear);
}

/// Never ends: the notice's button ends the game.
Routine QuitWithNotice(std::string key) {
    NotifyStartFailureAndQuit(key);
    co_await WaitUntil([] { return false; });
}

}  // namespace

void DungeonManager::OnStart() {
    App().GetScenes().SetActive(*GetObject()->GetScene());
    StartRoutine(Start());
}

Routine DungeonManager::Start() {
    GetComponent<AudioListener>()->SetEnabled(false);
    loadingTextBox->GetObject()->SetActive(false);
    ShowFadeImage(false);
    HideTurnMarkers();
    co_await DataCheckRoutine();

    fpsCount->SetActive(false);
    SetTimeProgress(false);

    // The pools fill the first part of the progress. A report of 1 gives exactly
    // kPoolShareOfProgress, which ends the wait below; a report of 0.5 gives half of it and does
    // not.
    objectPool->CreateStartupPools([this](float progress) { loadingProgress = progress * kPoolShareOfProgress; });
    co_await WaitUntil([this] { return loadingProgress >= kPoolShareOfProgress; });
    co_await SettingBaseRoutine();

    // A won first battle counts as well, though its tutorial code may not be set yet; without that
    // test the player would be sent through the first dungeon again.
    if (Tutorials().Check(TutorialCode::CheckFirstBattle) || HoldsAWonBattle()) {
        co_await StartSwitchRoutine();
    } else {
        co_await FirstDungeonRoutine();
    }
    // Set last, after the chosen start routine has returned, so this routine does not turn it on
    // while the party and the run are still being set up.
    UserDataManager::Instance().isPauseAndSave = true;
}

void DungeonManager::HideTurnMarkers() {
    // BeginTurn hangs the mark on a hero. It is taken back under the manager first, so that it no
    // longer moves, scales or goes away with that hero.
    selectedCharacterMark->GetTransform()->SetParent(GetTransform());
    selectedCharacterMark->GetObject()->SetActive(false);
    HideArrow();
}

Routine DungeonManager::DataCheckRoutine() {
    if (GameDataManager::Instance().IsLoaded()) co_return;
    co_await LoadTablesRoutine();
    co_await SignInRoutine();
    co_await UserDataManager::Instance().DataUpdateRoutine();
    UserDataManager::Instance().AchievementUpdate();
    GetComponent<AudioListener>()->SetEnabled(true);
    isLoaded = true;
}

Routine DungeonManager::LoadTablesRoutine() {
    co_await CheckSignInServiceRoutine();
    UserDataManager::Instance().Initialize();

    loadingTextBox->GetObject()->SetActive(true);
    loadingTextBox->SetText("데이터를 체크하고 있습니다..");
    // Clamped, so a progress beyond 1 still reads 100%; 0.256 shows as 26%. Owned ties the
    // callback to this manager, whose text box it writes to.
    const std::function<void(float)> showProgress = Owned(this, [this](float progress) {
        loadingTextBox->SetText(fmt::format("데이터 다운로드 중.. {:.0f}%", Clamp01(progress) * 100));
    });
    GameDataManager& data = GameDataManager::Instance();
    if (const LoadResult texts = data.LoadLocalLanguageData(); !texts) {
        LogError("The texts could not be read: " + texts.error);
        co_await QuitWithNotice("게임데이터로드실패");
    }
    // If the save is refused, the data folder is not claimed at all. Either case stops here for
    // good, before the tables are loaded.
    if (RefuseNewerSave() || !HoldDataFolder()) co_await WaitUntil([] { return false; });
    if (const LoadResult loaded = co_await data.InitRoutine({}, {}, showProgress); !loaded) {
        LogError("The tables could not be loaded: " + loaded.error);
        co_await QuitWithNotice("게임데이터로드실패");
    }
    // Has to be done before SettingBaseRoutine reads the party's ids and spawns a hero for each.
    co_await MendPartyRoutine();
    ApplyVolumes();
    ADManager::Instance().Init();
    ApplyQuality();
    loadingTextBox->GetObject()->SetActive(false);
}

Routine DungeonManager::SignInRoutine() {
    AuthManager& auth = AuthManager::Instance();
    auth.Init();
    RestAPI::Instance().Init();
    co_await RestAPI::Instance().CheckServerRoutine();

    // Turns the callback into something to await: the routine goes on when AutoLogin reports its
    // code.
    const Completion<RTErrorCode> signedIn;
    auth.AutoLogin(signedIn.Callback());
    const RTErrorCode code = co_await signedIn;
    // The codes not named here, success among them, fall through to the token test below. So does
    // a finished registration, whose outcome is judged by that test alone.
    if (code == RTErrorCode::SameRegisterUserId) {
        const Completion registered;
        auth.MobileRegister(/*isResetData=*/true, registered.Callback());
        co_await registered;
    } else if (code == RTErrorCode::SignInServiceError) {
        co_await QuitWithNotice("소셜로그인유저없음");
    } else if (code == RTErrorCode::DeviceRefused) {
        NotifyAndQuit(UserDataManager::RefusedSaveText());
        co_await WaitUntil([] { return false; });
    }
    // Without a token nothing could be sent: the game plays offline.
    if (!RestAPI::Instance().IsUserLogined()) RestAPI::Instance().IsConnected = false;
}

Routine DungeonManager::SettingBaseRoutine() {
    targetGroup->members.clear();
    // A copy, since the loop gives up a frame after each hero and the party list could change in
    // between.
    const std::vector<int> partyIds = UserDataManager::Instance().Player->partyCharacterIds;
    for (const int id : partyIds) {
        const Ref<BattleCharacter> hero =
            CreateCharacter(std::make_shared<UserDataCharacter>(id, BattleTeam::My), false);
        targetGroup->AddMember(hero->GetTransform());
        // Comes after CreateCharacter, which takes an empty list as the sign that it is making the
        // first hero.
        characters.push_back(hero);
        hero->GetTransform()->SetParent(GetTransform()->Parent());
        // Spreads the spawning over several frames, one hero in each.
        co_await NextFrame();
    }
    // The framing grows with the party: three heroes give 0.5 + 3 * 0.05 = 0.65. It therefore has
    // to wait until the list is filled.
    for (const CMCameraKind kind : {CMCameraKind::Move, CMCameraKind::Battle}) {
        GetCMCamera(kind)->groupFramingSize =
            kGroupFraming + kGroupFramingPerHero * static_cast<float>(characters.size());
    }
    Tutorials().Init();
    SystemManager::Instance().Init();
    CharacterRenderTextures::Instance().Init();
}

Ref<BattleCharacter> DungeonManager::CreateCharacter(std::shared_ptr<UserDataCharacter> udc, bool isSpawnInfoFrame) {
    const auto hero = Spawn(GameDataManager::Instance().GetBattleCharacter(udc->id))->GetComponent<BattleCharacter>();
    hero->Setting(udc, 1, panelBattle->CreateCharacterCanvas(udc), Owned(this, &DungeonManager::SelectedCharacter));
    hero->onSelectDown = Owned(this, &DungeonManager::OnCharacterSelectDown);
    hero->onSelectUp = Owned(this, &DungeonManager::OnCharacterSelectUp);

    const bool isFirst = characters.empty();
    Ref<VirtualCamera> camera = GetCMCamera(CMCameraKind::Character);
    // The first hero takes the scene's own Character camera, and later ones get copies of it. A
    // copy starts out with the first hero's targets and priority, so all three are set anew below.
    if (!isFirst) camera = Spawn(camera, GetTransform()->Parent());
    camera->follow = camera->lookAt = hero->GetTransform();
    camera->priority = isFirst ? 1 : 0;
    characterCameras[hero] = camera;

    if (isSpawnInfoFrame) hero->infoFrame = panelBattle->CreateCharacterInfoFrame(udc);
    return hero;
}

Routine DungeonManager::StartSwitchRoutine() {
    // A lost run has this flag cleared by BattleSpotFailureRoutine, so it leads to the title.
    if (UserDataManager::Instance().Player->isEnteredDungeon) {
        co_await LoadDungeonRoutine();
    } else {
        co_await EnterTitleRoutine(/*fromDungeon=*/false);
    }
}

}  // namespace game
