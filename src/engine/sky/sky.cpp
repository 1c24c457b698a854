/*
 * Each late update works out a target look from the clock, the weather preset and a zone's mood,
 * moves the kept `look_` part of the way there, and writes the result into the render world's
 * environment and the key light. `Submit` draws from the same `look_`, so picture, fog and light
 * stay in step. `IsNight` and the events go by the clock itself and so run ahead of the picture.
 */
#include "engine/sky/sky.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/scene/object.h"
#include "engine/scene/roster.h"
#include "engine/sky/sky_picture.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

/// The share of the remaining way that the picture would go in a second at its starting pace.
constexpr float kChangeRate = 3.0f;
constexpr Color kFootlightByDay{0.16f, 0.15f, 0.15f};
constexpr Color kFootlightAtNight{0.46f, 0.37f, 0.24f};
/// The clock of drifting things starts again before a float grows too coarse for it.
constexpr double kDriftPeriod = 3600.0;

/// The light always comes from the cameras' side of the stage, so that faces are lit, and sweeps from left to right.
Vec3 ToLight(float course) {
    // At `course` 0.5 this is (0, 0.9, -0.42) before normalizing; at 0 and 1 the height is still
    // 0.55, so the light does not come in level.
    return Vec3{-0.95f * std::cos(course * kPi), 0.55f + 0.35f * std::sin(course * kPi), -0.42f}.Normalized();
}

}  // namespace

REGISTER_TYPE(Sky, Drawable)
REGISTER_TYPE(SkyZone, Component)

Ref<Sky> Sky::Current() {
    Ref<Sky> current;
    Roster<Sky>::Get().ForEach([&](Sky& sky) { current = &sky; });
    return current;
}

void Sky::SetTime(int hour, int minute, int second) {
    const bool wasNight = IsNight();
    // The double remainder also wraps hours below zero: -1 gives 23, and 25 gives 1. Minutes and
    // seconds are stored as given.
    const int oldHour = std::exchange(time.hour, (hour % 24 + 24) % 24);
    time.minute = minute;
    time.second = second;
    // Raised once all three fields are set, so listeners read the new time. A jump from 9 to 20
    // raises this once, then `onNight`.
    if (time.hour != oldHour) onHourPassed.Raise();
    if (IsNight() != wasNight) (IsNight() ? onNight : onDay).Raise();
}

bool Sky::IsNight() const {
    return IsNightHour(static_cast<float>(time.hour));
}

void Sky::ChangeWeather(int presetIndex) {
    if (presetIndex < 0 || presetIndex >= std::ssize(presets)) {
        throw Error(fmt::format("there is no weather preset {}; the sky has {}, from 0", presetIndex, presets.size()));
    }
    weather = presetIndex;
}

void Sky::Settle() {
    look_ = TargetLook();
    Apply();
}

void Sky::Validate() {
    if (day.empty() || !std::ranges::is_sorted(day, {}, &SkyColors::hour)) {
        throw Error("a sky needs the colours of its day in order of hours; start from 'base: /sky/sky'");
    }
    // Puts the loaded index through the range check; a sky without presets throws here too.
    ChangeWeather(weather);
}

bool Sky::IsShownBy(const Camera* camera) const {
    return camera && camera->clear == CameraClear::Sky;
}

void Sky::Submit(DrawList& list) {
    const auto seconds = static_cast<float>(std::fmod(Time::Elapsed(), kDriftPeriod));
    DrawSky(list, look_, seconds);
    DrawPrecipitation(list, look_, seconds, RenderWorld::Get().SoftDisc());
}

void Sky::OnEnable() {
    Drawable::OnEnable();
    Roster<Sky>::Get().Add(this);
    settled_ = false;
    Settle();
}

void Sky::OnDisable() {
    Drawable::OnDisable();
    Roster<Sky>::Get().Remove(this);
    RenderWorld::Get().environment = {};
}

// Whatever is set during the sky's first frame is how it starts, not a change.
void Sky::OnLateUpdate() {
    // A frame of 1/60 s covers 0.05 of the remaining way. The clamp makes a frame of a third of a
    // second or more land on the target instead of passing it.
    const float share = std::exchange(settled_, true) ? Clamp01(kChangeRate * Time::UnscaledDelta()) : 1.0f;
    look_.MoveToward(TargetLook(), share);
    Apply();
}

SkyLook Sky::TargetLook() const {
    SkyMood mood;
    // Read anew at each call, so an edited or disabled zone counts from the next update; with no
    // zone the default mood stays.
    Roster<SkyZone>::Get().ForEach([&](const SkyZone& zone) { mood = zone.mood; });
    return SkyLook::At(time.hour + time.minute / 60.0f + time.second / 3600.0f, day, presets.at(weather), mood);
}

void Sky::Apply() {
    const SkyColors& colors = look_.colors;
    const float gloom = std::max(colors.darkness, 0.6f * look_.weather.rain);
    // Squared for the far end of the fog, which haze therefore pulls in faster: at haze 0.5 the
    // fog runs from 17 to 52.25, against 20 to 95 in clear air.
    const float clearness = 1.0f - look_.weather.haze;
    RenderWorld::Get().environment = {.ambientSky = colors.ambientSky,
                                      .ambientGround = colors.ambientGround,
                                      .footlight = Lerp(kFootlightByDay, kFootlightAtNight, gloom),
                                      .fog = colors.horizon,
                                      .fogStart = Lerp(14.0f, 20.0f, clearness),
                                      .fogEnd = Lerp(38.0f, 95.0f, clearness * clearness),
                                      .shadowStrength = 1.0f,
                                      .lampStrength = Lerp(0.2f + 0.3f * look_.weather.overcast, 1.0f, colors.darkness),
                                      .keyLight = light};
    if (light) {
        light->color = colors.key;
        // `ToLight` points at the light, while the light shines the other way.
        light->GetTransform()->SetRotation(Quat::LookRotation(-ToLight(look_.course)));
    }
}

void SkyZone::OnEnable() {
    Roster<SkyZone>::Get().Add(this);
}

void SkyZone::OnDisable() {
    Roster<SkyZone>::Get().Remove(this);
}

}  // namespace engine
