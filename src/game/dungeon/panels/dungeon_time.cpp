/*
 * Keeps two clock labels in step with the WeatherManager. The frame update redraws the texts when
 * the play time has moved on, while a weather event also replaces the stored weather name and the
 * colour. Both paths go through Reflash, which remembers the time it drew.
 */
#include "game/dungeon/panels/dungeon_time.h"

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/gamedata/enum_data.h"

namespace game {

REGISTER_TYPE(DungeonTime, Component)

void DungeonTime::OnCreate() {
    WeatherManager::Instance().onInitialized.Subscribe(this, &DungeonTime::Init);
    WeatherManager::Instance().onWeatherUpdate.Subscribe(this, &DungeonTime::OnWeatherUpdate);
}

void DungeonTime::Init() {
    // Before the manager is ready there is no weather to draw, and onInitialized calls this again.
    if (WeatherManager::Instance().IsReady) OnWeatherUpdate();
}

// It follows the clock itself rather than the states in which the clock runs, since a rest moves it too.
void DungeonTime::OnUpdate() {
    const WeatherManager& clock = WeatherManager::Instance();
    if (clock.IsReady && clock.playTime.internalHour != shownPlayTime_) Reflash();
}

void DungeonTime::Reflash() {
    shownPlayTime_ = WeatherManager::Instance().playTime.internalHour;
    nowTimeText->SetText(ClockText(weatherName));
    endTimeText->SetText(FormatText("{0} {1}", TextHelper::Get("모험일"), PlayTimeText()));
    // Comes after both texts are set, because the widths are measured from them.
    Resize();
}

void DungeonTime::OnWeatherUpdate() {
    const WeatherManager& weather = WeatherManager::Instance();
    weatherName = weather.NowWeatherName();
    Reflash();
    switch (weather.nowWeatherCategory) {
        case WeatherCategory::ClearSky: nowTimeText->color = weatherClearColor; break;
        case WeatherCategory::Cloud: nowTimeText->color = weatherCloudColor; break;
        case WeatherCategory::Rain: nowTimeText->color = weatherRainColor; break;
        // These two have no colour of their own, so the label keeps the last one: fog after rain
        // stays in weatherRainColor.
        case WeatherCategory::Fog:
        case WeatherCategory::Snow: break;
    }
}

void DungeonTime::Resize() {
    for (const auto& label : {nowTimeText, endTimeText}) RectOf(label)->SetWidth(label->PreferredWidth());
}

}  // namespace game
