#pragma once

#include "game/core/engine.h"
#include "game/core/game_time.h"
#include "game/core/mono_singleton.h"

namespace engine {
class Sky;
}

namespace game {

class AssetDataWeather;
enum class WeatherCategory;
struct UserDataDungeon;

/// The run's clock and weather. The run record holds both; the sky shows one fixed hour by day and another by night.
class WeatherManager : public MonoSingleton<WeatherManager> {
public:
    using GameTime = game::GameTime;

    static constexpr int kRandomPreset = -1;
    static constexpr int kClearPreset = 0;
    static constexpr int kTitlePreset = 7;

    /// Binds the clock and the weather to the current run.
    void Init();
    void SettingTitleMode();
    void SyncSky();

    /// With `isHourClock` the time of day is then cut to a whole hour.
    void AddHours(float hourTime, bool isHourClock);
    void AddLimitTime();
    void DayUpdate();

    /// Shows a preset without making it the run's.
    void WeatherUpdate(int presetIndex);
    void ChangeWeather(int presetIndex);
    /// Only the look changes: the category stays `Rain`.
    void ChangeRainToSnow();
    void ChangeSnowToRain();
    std::string NowWeatherName() const;

    Ref<AssetDataWeather> assetDataWeather;
    FIELDS(assetDataWeather)

    std::shared_ptr<UserDataDungeon> dungeonData;
    Ref<Sky> sky;
    WeatherCategory nowWeatherCategory{};
    /// The time of day, and how long the run has taken.
    GameTime gameTime;
    GameTime playTime;
    /// The clock is bound to a run.
    bool IsReady = false;
    /// The dungeon is in a state in which time passes.
    bool IsTimeUpdate = false;
    bool IsNight = false;
    int dayHour = 9;
    int nightHour = 21;
    bool isSnow = false;

    Event<> onDayUpdate;
    Event<> onWeatherUpdate;
    Event<> onInitialized;

private:
    void OnUpdate() override;
};

}  // namespace game
