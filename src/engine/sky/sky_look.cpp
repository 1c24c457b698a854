/*
 * A look is built in layers: the colours of the hour are mixed from the two neighbouring entries
 * of the day, then bent by the place's mood, then greyed by the weather. The order matters,
 * because the weather step reads the darkness that the mood step may have raised. `MoveToward`
 * then blends one finished look into another, number by number.
 */
#include "engine/sky/sky_look.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kHoursPerDay = 24.0f;
/// A place this dark has a moon even by day.
constexpr float kMoonDarkness = 0.8f;
// What `Mix` blends. A colour of `SkyColors` left out of this list would keep the value of `from`
// and stop following the hour.
constexpr std::array kColors{&SkyColors::zenith, &SkyColors::middle,     &SkyColors::horizon,      &SkyColors::cloud,
                             &SkyColors::key,    &SkyColors::ambientSky, &SkyColors::ambientGround};

// Hours forward round the clock, for hours from 0 to 24: from 22 to 4 is 6, and from 6 to 10 is 4.
float HoursBetween(float from, float to) {
    return std::fmod(to - from + kHoursPerDay, kHoursPerDay);
}

SkyColors Mix(SkyColors from, const SkyColors& to, float share) {
    for (const auto member : kColors) {
        from.*member = Lerp(from.*member, to.*member, share);
    }
    from.darkness = Lerp(from.darkness, to.darkness, share);
    return from;
}

SkyColors ColorsAt(float hour, std::span<const SkyColors> day) {
    // The first entry after `hour`, or one past the end, which wraps to the first. With entries at
    // 6, 12 and 20, hour 23 lies between 20 and 6, a span of 10, and gets a share of 0.3.
    const std::size_t later = std::ranges::upper_bound(day, hour, {}, &SkyColors::hour) - day.begin();
    const SkyColors& from = day[(later + day.size() - 1) % day.size()];
    const SkyColors& to = day[later % day.size()];
    const float span = HoursBetween(from.hour, to.hour);
    // A day of one entry has a span of 0 and is used as it is, without dividing.
    return Mix(from, to, span > 0.0f ? HoursBetween(from.hour, hour) / span : 0.0f);
}

/// Toward a cool grey of `brightness` times the colour's own.
Color Greyed(Color color, float share, float brightness) {
    const float grey = (0.3f * color.r + 0.55f * color.g + 0.15f * color.b) * brightness;
    return Lerp(color, Color{grey * 0.86f, grey * 1.0f, grey * 1.18f, 1.0f}, share);
}

// The stain's alpha is its share, so a stain with alpha 0 changes nothing; `brightness` scales the
// stain alone.
Color Stained(Color color, Color stain, float brightness) {
    return Lerp(color, Color{stain.r * brightness, stain.g * brightness, stain.b * brightness, 1.0f}, stain.a);
}

void ApplyMood(SkyColors& colors, const SkyMood& mood) {
    // Taken from the hour's own darkness, before the mood raises it below: full night mixes stains
    // in at 0.4 of their brightness.
    const float brightness = 1.0f - 0.6f * colors.darkness;
    colors.zenith = Stained(colors.zenith, mood.zenith, brightness);
    colors.middle = Stained(colors.middle, Lerp(mood.zenith, mood.horizon, 0.5f), brightness);
    colors.cloud = Stained(colors.cloud, Lerp(mood.zenith, mood.horizon, 0.3f), brightness);
    colors.horizon = Stained(colors.horizon, mood.horizon, brightness);
    // A night is as dark as a fight can be read in, so it takes only part of a mood's shade.
    const Color light = Lerp(mood.light, Color{}, 0.5f * colors.darkness);
    for (Color* color : {&colors.key, &colors.ambientSky, &colors.ambientGround}) {
        *color = *color * light;
    }
    colors.darkness = std::max(colors.darkness, mood.darkness);
}

void ApplyWeather(SkyColors& colors, const WeatherPreset& weather) {
    // Full rain gives 0.74 by day but only about 0.92 at darkness 1, where the colours are dark
    // already.
    const float gloom = 1.0f - 0.26f * weather.rain * (1.0f - 0.7f * colors.darkness);
    for (Color* color : {&colors.zenith, &colors.middle, &colors.horizon}) {
        *color = Greyed(*color, 0.85f * weather.overcast, gloom * gloom * (1.0f - 0.16f * weather.haze));
    }
    // Comes after the greying, so that zenith and middle sink into a horizon that is itself
    // already greyed.
    colors.zenith = Lerp(colors.zenith, colors.horizon, 0.6f * weather.haze);
    colors.middle = Lerp(colors.middle, colors.horizon, 0.9f * weather.haze);
    colors.cloud = Greyed(colors.cloud, weather.overcast, 0.8f * gloom * gloom);
    colors.key = Greyed(colors.key, weather.overcast, 0.5f * gloom);
    colors.ambientSky = Greyed(colors.ambientSky, 0.6f * weather.overcast, 1.2f * gloom);
}

}  // namespace

SkyLook SkyLook::At(float hour, std::span<const SkyColors> day, const WeatherPreset& weather, const SkyMood& mood) {
    // Day and night each run the course once from 0 to 1: noon gives 0.5, 21:00 gives 0.25 and
    // 3:00 gives 0.75.
    const bool night = IsNightHour(hour);
    SkyLook look{.colors = ColorsAt(hour, day),
                 .weather = weather,
                 .ridge = mood.ridge,
                 .ridgeHeight = mood.ridgeHeight,
                 .course = HoursBetween(night ? kDuskHour : kDawnHour, hour) / (kHoursPerDay / 2.0f)};
    ApplyMood(look.colors, mood);
    look.moon = night || mood.darkness > kMoonDarkness ? 1.0f : 0.0f;
    ApplyWeather(look.colors, weather);
    // Set after `ApplyWeather`, so a mood's haze reaches the fog, clouds and ridges through the
    // look, but does not wash out the colours above.
    look.weather.haze = std::max(weather.haze, mood.haze);
    return look;
}

// With a share of 1 every blended number arrives. The preset's `name` and the colours' `hour` are
// not blended and stay as they were. At 18:00 the target course drops from near 1 to 0, so the
// disc travels back across the sky while it turns into the moon.
void SkyLook::MoveToward(const SkyLook& target, float share) {
    colors = Mix(colors, target.colors, share);
    ridge = Lerp(ridge, target.ridge, share);
    for (const auto member : {&WeatherPreset::clouds, &WeatherPreset::overcast, &WeatherPreset::haze,
                              &WeatherPreset::rain, &WeatherPreset::snow}) {
        weather.*member = Lerp(weather.*member, target.weather.*member, share);
    }
    for (const auto member : {&SkyLook::ridgeHeight, &SkyLook::course, &SkyLook::moon}) {
        this->*member = Lerp(this->*member, target.*member, share);
    }
}

}  // namespace engine
