#include "game/dungeon/weather/sky_action_state.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/sky/sky.h"
#include "game/dungeon/weather/weather_manager.h"

namespace game {

REGISTER_TYPE(SkyActionState, Component)

void SkyActionState::OnStart() {
    StartRoutine(FollowSkyRoutine());
}

// It waits for a run to be under way, not for the moment of its start: most rooms are loaded long after that.
Routine SkyActionState::FollowSkyRoutine() {
    co_await WaitUntil([] { return WeatherManager::IsInstance() && WeatherManager::Instance().IsReady; });
    WeatherManager& weather = WeatherManager::Instance();
    if (useTime) weather.sky->onHourPassed.Subscribe(this, &SkyActionState::CheckActive);
    if (useWeather) weather.onWeatherUpdate.Subscribe(this, &SkyActionState::CheckActive);
    CheckActive();
}

void SkyActionState::CheckActive() {
    const WeatherManager& weather = WeatherManager::Instance();
    const int hour = weather.sky->Hour();
    const bool shown = (!useTime || (hour >= showTimeHour && hour < hideTimeHour)) &&
                       (!useWeather || std::ranges::count(showWeatherCategories, weather.nowWeatherCategory) > 0);
    if (const Ref<ParticleSystem> particles = GetComponent<ParticleSystem>()) {
        shown ? particles->Play() : particles->Stop();
    } else {
        GetObject()->SetActive(shown);
    }
}

}  // namespace game
