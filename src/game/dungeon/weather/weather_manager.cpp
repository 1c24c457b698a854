/*
 * Advances the run's clock, writes it back to the run record and drives the sky and its listeners.
 * Init has to come before the clock or a change of weather, as it binds the sky and the record
 * that they use; time then stands still until IsTimeUpdate is set. AddHours watches for dawn and
 * dusk, while ChangeWeather stores a preset in the record before showing it.
 */
#include "game/dungeon/weather/weather_manager.h"

#include "engine/sky/sky.h"
#include "game/core/text_helper.h"
#include "game/dungeon/shorthands.h"

namespace game {
namespace {

constexpr int kDawn = 6;
constexpr int kDusk = 18;
constexpr float kHoursPerSecond = 0.4f;
constexpr float kLimitTimeHours = 2;
constexpr int kNightAlramId = 6;
constexpr int kWeatherAlramId = 7;
constexpr int kDayAlramId = 8;

// Turns a missing entry into an error that names the table and the key, so callers can use the
// result unchecked.
template <class Key>
const AssetDataWeather::WeatherData& Require(const AssetDataWeather& table, Key key) {
    const AssetDataWeather::WeatherData* found = table.GetWeatherData(key);
    if (!found) throw Error(table.Path() + " lacks the weather " + std::to_string(static_cast<int>(key)));
    return *found;
}

}  // namespace

REGISTER_TYPE(WeatherManager, Component, AddLimitTime)

void WeatherManager::Init() {
    SyncSky();
    dungeonData = UserDataManager::Instance().Dungeon;
    WeatherUpdate(dungeonData->weatherPresetIndex);
    gameTime.SetTime(dungeonData->gameTimeInternalHour);
    playTime.SetTime(dungeonData->playTimeInternalHour);
    IsReady = true;
    IsTimeUpdate = false;
    // Set straight from the hour, so that binding a run in the night does not call the dusk
    // notice.
    IsNight = gameTime.hours < kDawn || gameTime.hours >= kDusk;
    DayUpdate();
    isSnow = false;
    onInitialized.Raise();
}

void WeatherManager::SettingTitleMode() {
    IsReady = false;
    IsNight = false;
    sky->SetTime(dayHour);
    sky->ChangeWeather(kTitlePreset);
}

void WeatherManager::SyncSky() {
    sky = Sky::Current();
}

void WeatherManager::OnUpdate() {
    if (!IsReady || !IsTimeUpdate) return;
    // With a cycle of 10 minutes and a modifier of 1, one second adds 0.4 / 10 = 0.04 hours.
    AddHours(Time::Delta() * kHoursPerSecond / (sky->time.cycleLengthInMinutes * sky->time.dayLengthModifier), false);
}

void WeatherManager::AddHours(float hourTime, bool isHourClock) {
    float& hour = dungeonData->gameTimeInternalHour;
    // The cut applies to the time of day alone: 7.6 plus 2 gives 9, while the play time still
    // gains the full 2.
    hour = gameTime.SetTime(isHourClock ? std::trunc(hour + hourTime) : hour + hourTime);
    dungeonData->playTimeInternalHour = playTime.SetTime(dungeonData->playTimeInternalHour + hourTime);

    // IsNight still holds the state before this step, so the sky and the notice change once per
    // crossing and not on every call.
    const bool dawns = IsNight && gameTime.hours >= kDawn && gameTime.hours < kDusk;
    const bool darkens = !IsNight && gameTime.hours >= kDusk;
    if (!dawns && !darkens) return;
    IsNight = darkens;
    DayUpdate();
    Tutorials().CallSituationAlram(IsNight ? kNightAlramId : kDayAlramId);
}

void WeatherManager::AddLimitTime() {
    dungeonData->playTimeInternalHour = playTime.SetTime(dungeonData->playTimeInternalHour + kLimitTimeHours);
}

void WeatherManager::DayUpdate() {
    sky->SetTime(IsNight ? nightHour : dayHour);
    onDayUpdate.Raise();
}

void WeatherManager::WeatherUpdate(int presetIndex) {
    sky->ChangeWeather(presetIndex);
    nowWeatherCategory = Require(*assetDataWeather, presetIndex).category;
    onWeatherUpdate.Raise();
}

void WeatherManager::ChangeWeather(int presetIndex) {
    if (presetIndex == kRandomPreset) {
        const AssetDataWeather::WeatherData* picked = assetDataWeather->GetRandomWeatherData();
        // With nothing to draw from, the run keeps its preset.
        presetIndex = picked ? picked->presetIndex : dungeonData->weatherPresetIndex;
    }
    dungeonData->weatherPresetIndex = presetIndex;
    WeatherUpdate(presetIndex);
    Tutorials().CallSituationAlram(kWeatherAlramId);
}

void WeatherManager::ChangeRainToSnow() {
    isSnow = nowWeatherCategory == WeatherCategory::Rain;
    if (isSnow) sky->ChangeWeather(Require(*assetDataWeather, WeatherCategory::Snow).presetIndex);
}

void WeatherManager::ChangeSnowToRain() {
    // The flag is cleared in any case, but the sky goes back only if the category is still Rain;
    // otherwise a later change of weather has already set it.
    if (std::exchange(isSnow, false) && nowWeatherCategory == WeatherCategory::Rain) {
        sky->ChangeWeather(Require(*assetDataWeather, WeatherCategory::Rain).presetIndex);
    }
}

std::string WeatherManager::NowWeatherName() const {
    return TextHelper::Get(GameDataManager::GetData().gameDataWeather[nowWeatherCategory].key);
}

}  // namespace game
