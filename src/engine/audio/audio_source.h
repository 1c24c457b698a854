#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

/// Plays clips. It runs on unscaled time and behaves the same with no sound card. Sound has no position.
/// Everything it plays ends when it is disabled, and while disabled it starts nothing.
class AudioSource : public Component {
public:
    /// Starts `clip` from its beginning, in place of an earlier `Play`. Nothing without a clip.
    void Play();
    /// Plays over whatever else is playing, never looping.
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1);
    /// Ends the clip and the one-shots.
    void Stop();

    bool IsPlaying() const;
    /// Seconds into the clip that `Play` started; 0 when that is not playing.
    float PlaybackTime() const;

    Ref<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;
    /// For music, which has a switch of its own.
    bool ignoreListenerVolume = false;
    FIELDS(clip, volume, loop, mute, playOnEnable, ignoreListenerVolume)

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
