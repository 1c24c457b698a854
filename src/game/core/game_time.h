#pragma once

#include <cmath>

namespace game {

/// A number of in-game hours as a clock shows it. The weather controller knows it as `WeatherManager::GameTime`.
struct GameTime {
    GameTime() = default;
    explicit GameTime(float internalHour) { SetTime(internalHour); }

    /// Returns its argument.
    float SetTime(float hour) {
        constexpr float kDaysPerHour = 0.041666668f;
        constexpr float kHoursPerMinute = 0.0166667f;
        internalHour = hour;
        days = static_cast<int>(std::floor(hour * kDaysPerHour));
        const float hourOfDay = hour - static_cast<float>(24 * days);
        hours = static_cast<int>(hourOfDay);
        const float fraction = hourOfDay - static_cast<float>(hours);
        minutes = static_cast<int>(fraction * 60);
        seconds = static_cast<int>((fraction - static_cast<float>(minutes) * kHoursPerMinute) * 3600);
        return hour;
    }

    float internalHour = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int days = 0;
};

}  // namespace game
