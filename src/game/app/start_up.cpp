/*
 * Carries out single steps of starting up and leaves their order to the callers. The two checks
 * that can end the game, HoldDataFolder and RefuseNewerSave, have already shown their notice when
 * they report it, so a caller has only to stop. The other steps work on the shared player and game
 * data managers, which must be set up first.
 */
#include "game/app/start_up.h"

#include <cerrno>
#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/services/platform_services.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/save_file.h"
#include "game/app/quality_manager.h"
#include "game/core/music_audio_source.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

Routine CheckSignInServiceRoutine() {
    const auto answer = App().Service<PlatformServices>().signIn->CheckDependencies();
    co_await answer.Arrival();
    if (!answer.Get()) LogWarning("The sign-in service is not available; the game goes on without it");
}

namespace {

/// Two games on one folder would each overwrite the other's save.
struct DataFolderHold {
    std::unique_ptr<FolderLock> lock;
};

}  // namespace

bool HoldDataFolder() {
    // The lock lives in an app service, so it outlasts this call. A second call finds the same
    // lock instead of competing with it.
    auto& hold = App().Service<DataFolderHold>();
    if (!hold.lock) hold.lock = std::make_unique<FolderLock>(App().Options().dataFolder, "game.lock");
    // Holding the lock is not enough: a read-only file system (EROFS) would still turn every save
    // away.
    if (hold.lock->IsHeld() && SaveFile().Refusal() != EROFS) return true;
    // EWOULDBLOCK means that someone else has the lock. Any other cause is told as a save that the
    // device refuses.
    NotifyAndQuit(hold.lock->Failure() == EWOULDBLOCK ? TextHelper::Get("다른게임실행중")
                                                      : UserDataManager::RefusedSaveText());
    return false;
}

bool RefuseNewerSave() {
    if (!UserDataManager::Instance().IsSaveFromNewerGame()) return false;
    NotifyAndQuit(TextHelper::Get("저장데이터새버전"));
    return true;
}

Routine MendPartyRoutine() {
    // An empty text means there is nothing to tell, and the start goes on without a pause.
    const std::string told = UserDataManager::Instance().MendParty();
    if (told.empty()) co_return;
    const Completion read;
    Notify(told, "확인", read.Callback());
    co_await read;
}

void ApplyVolumes() {
    // Both the device record and MusicAudio are used unchecked, so the records must be initialized
    // and the music source created before this runs.
    const auto& device = *UserDataManager::Instance().Device;
    GameDataManager::Instance().MusicAudio->SetMasterVolume(device.music ? 1 : 0, 0);
    AudioListener::SetVolume(device.sound ? 1 : 0);
}

void ApplyQuality() {
    const auto& userData = UserDataManager::Instance();
    // A new player's record holds no choice yet. DeviceDefault also writes its pick into the
    // record, so the next start can take the other branch.
    if (userData.IsFirstGame) {
        QualityManager::Instance().DeviceDefault();
    } else {
        QualityManager::Instance().SetQualitySetting(userData.Player->graphicQuality);
    }
}

}  // namespace game
