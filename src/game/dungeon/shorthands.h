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
/// What the party waits for a door to swing open.
inline constexpr float kDoorOpeningTime = 1;
/// The pools fill this much of the loading bar, and the first room the rest.
inline constexpr float kPoolShareOfProgress = 0.5f;
inline constexpr int kHoursADay = 24;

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

/// Not one that a hero starts with.
constexpr bool IsFoundWeaponId(int id) {
    constexpr int kLastBaseWeaponId = 7;
    return id > kLastBaseWeaponId && IsEquipmentId(id);
}

/// What one piece of loot is worth: its coins or experience, or one of its stack.
inline int LootAmount(const GameDataItem& row) {
    return row.catagory == EnumDataItemCatagory::GetNow ? static_cast<int>(row.battleEffect.at(0).value.value()) : 1;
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
