#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"

namespace engine {

class AudioListener;
class AudioSource;

/// Everything that is playing in the application.
class Audio {
public:
    /// Plays a clip to its end on no object, so that a button may sound as its popup goes. An empty one is ignored.
    static void Play(Ref<AudioClip> clip, float volume = 1);
    /// An interface sound by name: "ErrorMessage" and "error-message" are both "/audio/sfx/error-message".
    /// An empty name is ignored; an unknown one is recorded as an error.
    static void PlayNamed(std::string_view name);

    /// What a `Speaker` should be playing now.
    static std::vector<Voice> Voices();

private:
    friend class AudioListener;
    friend class AudioSource;

    struct Playing {
        Ref<AudioClip> clip;
        Ref<AudioSource> source;
        float volume = 1;
        bool isOneShot = false;
        std::uint64_t id = 0;
        double startTime = 0;

        bool Loops() const;
        bool HasEnded() const;
        float Position() const;
    };

    static Audio& Get();
    void Start(Playing playing);
    const std::vector<Playing>& StillPlaying();
    float HeardVolume(const Playing& playing) const;

    std::vector<Playing> playing_;
    std::vector<AudioListener*> listeners_;
    std::uint64_t lastId_ = 0;
    float listenerVolume_ = 1;
};

}  // namespace engine
