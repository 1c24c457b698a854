#pragma once

#include "engine/render/drawable.h"
#include "engine/sky/sky_look.h"

#include <vector>

namespace engine {

class Light;

/// The sky's clock. It never runs by itself.
struct SkyTime {
    int hour = 9;
    int minute = 0;
    int second = 0;
    /// Only kept for whoever runs the clock.
    float cycleLengthInMinutes = 1.0f;
    float dayLengthModifier = 1.0f;
    FIELDS(hour, minute, second, cycleLengthInMinutes, dayLengthModifier)
};

/// The sky, the weather, and the light and fog that they give; "/sky/sky" is one ready for a scene. What it reports
/// changes at once, while the picture takes about a second to follow.
class Sky : public Drawable {
public:
    /// The enabled sky, or none.
    static Ref<Sky> Current();

    /// Raises `onHourPassed` when the hour is another, then `onDay` or `onNight` when that has changed too.
    void SetTime(int hour, int minute = 0, int second = 0);
    int Hour() const { return time.hour; }
    /// From 18:00 to 6:00.
    bool IsNight() const;
    /// Throws for an index that has no preset.
    void ChangeWeather(int presetIndex);
    /// Brings the picture up to date at once.
    void Settle();

    void Validate() override;
    bool IsShownBy(const Camera* camera) const override;
    void Submit(DrawList& list) override;

    /// Change the hour with `SetTime`, and the weather with `ChangeWeather`.
    SkyTime time;
    int weather = 0;
    /// In order of hours.
    std::vector<SkyColors> day;
    std::vector<WeatherPreset> presets;
    /// The sun or the moon: the sky turns and colours it.
    Ref<Light> light;
    FIELDS(time, weather, day, presets, light)

    Event<> onHourPassed;
    Event<> onDay;
    Event<> onNight;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    SkyLook TargetLook() const;
    void Apply();

    SkyLook look_;
    bool settled_ = false;
};

/// Gives the sky the mood of a place while it is enabled. Of several, the last enabled holds.
class SkyZone : public Component {
public:
    SkyMood mood;
    FIELDS(mood)

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
