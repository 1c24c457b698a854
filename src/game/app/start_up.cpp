#include "game/app/start_up.h"

#include "engine/audio/audio_listener.h"
#include "engine/services/platform_services.h"
#include "game/app/quality_manager.h"
#include "game/core/music_audio_source.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {

Routine CheckSignInServiceRoutine() {
    const auto answer = App().Service<PlatformServices>().signIn->CheckDependencies();
    co_await answer.Arrival();
    if (!answer.Get()) LogWarning("The sign-in service is not available; the game goes on without it");
}

void ApplyVolumes() {
    const auto& device = *UserDataManager::Instance().Device;
    GameDataManager::Instance().MusicAudio->SetMasterVolume(device.music ? 1 : 0, 0);
    AudioListener::SetVolume(device.sound ? 1 : 0);
}

void ApplyQuality() {
    const auto& userData = UserDataManager::Instance();
    if (userData.IsFirstGame) {
        QualityManager::Instance().DeviceDefault();
    } else {
        QualityManager::Instance().SetQualitySetting(userData.Player->graphicQuality);
    }
}

}  // namespace game
