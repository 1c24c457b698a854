#pragma once

// Small steps that the dungeon's panels and popups share. For source files only.

#include <string>
#include <string_view>

#include "engine/tween/tween.h"
#include "game/core/engine.h"
#include "game/core/text_helper.h"
#include "game/dungeon/weather/weather_manager.h"

namespace game {

inline constexpr Color kAccentColor = Color::Hex(0xF7E42D);

inline void SetShown(Ref<Component> widget, bool isShown) {
    widget->GetObject()->SetActive(isShown);
}

/// Springs open sideways, from nothing.
inline void Unfold(Ref<Transform> target) {
    constexpr float kUnfoldTime = 0.3f;
    tween::Kill(target);
    target->SetLocalScale({0, 1, 1});
    tween::ScaleX(target, 1, kUnfoldTime).SetEase(Ease::OutBack);
}

/// The run's time of day, and its weather.
inline std::string ClockText(std::string_view weatherName) {
    const GameTime& now = WeatherManager::Instance().gameTime;
    return TextHelper::Get("날씨시간포멧", now.hours, now.minutes, now.seconds, weatherName);
}

inline std::string PlayTimeText() {
    const GameTime& taken = WeatherManager::Instance().playTime;
    return TextHelper::Get("모험시간포멧", taken.days, taken.hours, taken.minutes, taken.seconds);
}

}  // namespace game
