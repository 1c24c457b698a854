#pragma once

// What the dungeon's flows reach for in nearly every step. For source files only.

#include "game/core/music_audio_source.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {

inline constexpr float kFadeTime = 0.3f;
inline constexpr float kMusicCrossTime = 0.5f;
/// The music's level while the party stands on a field that it has won.
inline constexpr float kQuietMusicVolume = 0.5f;

inline UserDataDungeon& CurrentRun() {
    return UserDataManager::Instance().Run();
}
inline MusicAudioSource& Music() {
    return *GameDataManager::Instance().MusicAudio;
}
inline TutorialManager& Tutorials() {
    return TutorialManager::Instance();
}
inline WeatherManager& Weather() {
    return WeatherManager::Instance();
}

inline void SaveLocally() {
    UserDataManager::Instance().Save(/*showNoticePopup=*/false, /*forceToServer=*/false);
}

/// Plays a guide to its end, unless the player has been through it.
inline Routine PlayGuideOnce(ControlGuideKind kind) {
    if (Tutorials().CheckControlGuide(kind)) co_return;
    const Completion ended;
    Tutorials().PlayControlGuide(kind, ended.Callback());
    co_await ended;
}

}  // namespace game
