#pragma once

#include "engine/data/fields.h"
#include "engine/math/color.h"

#include <span>
#include <string>

namespace engine {

/// The colours of a clear sky at one hour.
struct SkyColors {
    float hour = 12.0f;
    Color zenith;
    Color middle;
    /// Also the colour of the fog.
    Color horizon;
    Color cloud;
    Color key;
    Color ambientSky;
    Color ambientGround;
    /// 0 by day and 1 at night: brings out the stars and the lamps.
    float darkness = 0.0f;
    FIELDS(hour, zenith, middle, horizon, cloud, key, ambientSky, ambientGround, darkness)
};

/// Every amount runs from 0 to 1.
struct WeatherPreset {
    std::string name;
    float clouds = 0.0f;
    /// Greys the sky, dims the key light and takes the shadows away.
    float overcast = 0.0f;
    float haze = 0.0f;
    float rain = 0.0f;
    float snow = 0.0f;
    FIELDS(name, clouds, overcast, haze, rain, snow)
};

/// How one place bends the sky to its own palette.
struct SkyMood {
    /// Mixed into the sky as strongly as their alpha says.
    Color zenith{0.0f, 0.0f, 0.0f, 0.0f};
    Color horizon{0.0f, 0.0f, 0.0f, 0.0f};
    /// Multiplies the key and the ambient light.
    Color light;
    /// The least haze and darkness, whatever the hour and the weather.
    float haze = 0.0f;
    float darkness = 0.0f;
    /// The far ridges: their colour, and their height against the usual.
    Color ridge{0.16f, 0.36f, 0.62f, 1.0f};
    float ridgeHeight = 1.0f;
    FIELDS(zenith, horizon, light, haze, darkness, ridge, ridgeHeight)
};

/// All that decides how the sky and its light look at one moment.
struct SkyLook {
    /// `day` is in order of hours, and wraps round midnight. It must not be empty.
    static SkyLook At(float hour, std::span<const SkyColors> day, const WeatherPreset& weather, const SkyMood& mood);
    void MoveToward(const SkyLook& target, float share);

    SkyColors colors;
    WeatherPreset weather;
    Color ridge;
    float ridgeHeight = 1.0f;
    /// How far the sun or the moon has come on its way, from 0 to 1.
    float course = 0.5f;
    /// 0 shows the sun and 1 the moon.
    float moon = 0.0f;
};

inline constexpr float kDawnHour = 6.0f;
inline constexpr float kDuskHour = 18.0f;

constexpr bool IsNightHour(float hour) {
    return hour < kDawnHour || hour >= kDuskHour;
}

}  // namespace engine
