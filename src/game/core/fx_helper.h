#pragma once

#include <vector>

#include "game/core/engine.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

/// Starts and stops particle effects together with their sounds. Every operation ignores an empty handle.
class FXHelper {
public:
    static constexpr float kTemplateSeconds = 2;

    static void PlaySound(Ref<AudioSource> source);
    static void PlaySound(const std::vector<Ref<AudioSource>>& sources);
    static void StopSound(Ref<AudioSource> source);

    /// Activates the effect's object, and plays its particles, with their children, and every sound on that object.
    static void Play(Ref<ParticleSystem> fx);
    static void Play(Ref<Object> fxObject);
    /// Plays a pooled copy at a world position, and gives it back after `kTemplateSeconds`.
    static void PlayTemplate(Ref<Object> fxTemplate, Vec3 position);
    /// Live particles finish; the first sound on the object ends.
    static void Stop(Ref<ParticleSystem> fx);
};

}  // namespace game
