#pragma once

#include <string_view>

#include "game/core/mono_singleton.h"
#include "game/gamedata/asset_data.h"

namespace game {

/// Applies the graphics presets of the asset index, and keeps the player record's choice in step.
class QualityManager : public MonoSingleton<QualityManager> {
public:
    /// `Low` for the mobile graphics chips that are not known to be fast, `High` for everything else.
    static Quality QualityForGpu(std::string_view gpuName);

    void Init();
    /// Applies the quality that suits this machine.
    void DeviceDefault();
    void SetQualitySetting(Quality quality);
    /// `High` until a preset has been applied.
    Quality NowQuality() const;

    Event<Quality> onChangedQuality;
    /// The size of the screen when the game started.
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace game
