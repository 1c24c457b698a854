#pragma once

#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// The clock of the battle screen: the time of day with the weather, and how long the run has taken.
class DungeonTime : public Component {
public:
    void Init();
    void Reflash();
    void OnWeatherUpdate();
    void Resize();

    Ref<Label> nowTimeText;
    Ref<Label> endTimeText;
    Color weatherClearColor;
    Color weatherCloudColor;
    Color weatherRainColor;
    FIELDS(nowTimeText, endTimeText, weatherClearColor, weatherCloudColor, weatherRainColor)

    std::string weatherName;

private:
    void OnCreate() override;
    void OnUpdate() override;

    float shownPlayTime_ = 0;
};

}  // namespace game
