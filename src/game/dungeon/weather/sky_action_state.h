#pragma once

#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace game {

/// Shows a room's object, or plays its particles, only at certain hours of the sky or in certain weathers.
class SkyActionState : public Component {
public:
    void CheckActive();

    bool useTime = false;
    /// The hours do not wrap past midnight.
    int showTimeHour = 0;
    int hideTimeHour = 24;
    bool useWeather = false;
    std::vector<WeatherCategory> showWeatherCategories;
    FIELDS(useTime, showTimeHour, hideTimeHour, useWeather, showWeatherCategories)

private:
    void OnStart() override;
    Routine FollowSkyRoutine();
};

}  // namespace game
