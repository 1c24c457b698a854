#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/core/engine.h"

namespace game {

/// The picture and the sound of one hit.
class HitEffect : public Component {
public:
    struct Effect {
        Ref<Object> effectTemplate;
        float scale = 1;
        std::vector<Ref<AudioClip>> randomSounds;
        FIELDS(effectTemplate, scale, randomSounds)
    };

    /// Added to a hit effect's id for the one that a weapon option brings about.
    static constexpr int kCriticalIdOffset = 1000;

    Ref<HitEffect> Show(Vec3 position, bool isCritical);
    void Validate() override;

    Effect normal;
    Effect critical;
    FIELDS(normal, critical)

private:
    void OnDisable() override;

    std::vector<Ref<Object>> spawned_;
};

}  // namespace game
