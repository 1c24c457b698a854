#pragma once

#include "game/core/mono_singleton.h"

namespace game {

/// The clock that fills the gauges in battle. It follows the time scale.
class TimeManager : public MonoSingleton<TimeManager> {
public:
    static float ScaleCooltime() { return Instance().scaleCooltime; }
    static void SetScaleCooltime(float scale) { Instance().scaleCooltime = scale; }
    /// This frame's step in seconds; 0 in the frame that creates the manager.
    static float DeltaCooltime() { return Instance().deltaCooltime; }

    float scaleCooltime = 1;
    FIELDS(scaleCooltime)

private:
    void OnUpdate() override;

    float deltaCooltime = 0;
};

}  // namespace game
