#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/core/engine.h"

namespace game {

/// The game's one music player. Tracks are named by their key in the asset index; an unknown key is recorded as an
/// error and changes nothing. The latest request wins. Fades run on unscaled time, so a pause never holds one up.
class MusicAudioSource : public Component {
public:
    static constexpr float kDefaultFadeTime = 0.15f;

    /// Fades the present track out over `fadeTime`, then brings the new one in over the default time.
    void SetMusic(const std::string& key, float fadeTime = kDefaultFadeTime);
    /// The same, at the present levels.
    void SetMusic(Ref<AudioClip> clip, float fadeTime = kDefaultFadeTime);
    /// Fades the new track in while the present one fades out.
    void ChangeMusic(const std::string& key, float crossTime = kDefaultFadeTime);

    /// `onComplete` is always called, and at once when nothing plays.
    void Stop(float fadeTime = kDefaultFadeTime, std::function<void()> onComplete = {});
    void Stop(Ref<AudioSource> source, float fadeTime = kDefaultFadeTime, std::function<void()> onComplete = {});
    void Play(Ref<AudioSource> source, Ref<AudioClip> clip, bool loop = true, float fadeTime = kDefaultFadeTime);

    /// 1 is the track's own level.
    void SetVolume(float newVolume, float fadeTime = kDefaultFadeTime);
    /// The music switch: sets `masterVolume` and takes the playing track there, leaving its level as it is.
    void SetMasterVolume(float newMasterVolume, float fadeTime = kDefaultFadeTime);
    void Mute(bool mute);

    bool IsPlaying() const { return static_cast<bool>(FindPlayingSource()); }
    Ref<AudioSource> FindPlayingSource() const;

    void Validate() override;

    std::vector<Ref<AudioSource>> sources;
    /// The present track's own level.
    float mainVolume = 1;
    float masterVolume = 1;
    /// The level before the master volume.
    float volume = 1;
    FIELDS(sources, mainVolume, masterVolume, volume)

private:
    struct Fade {
        Ref<AudioSource> source;
        float from = 0;
        float to = 0;
        float duration = 0;
        bool stops = false;
        float elapsed = 0;
    };

    /// Someone waiting for fades to end. It outlives a fade that a later request replaces.
    struct Waiter {
        float duration = 0;
        std::function<void()> call;
        float elapsed = 0;
    };

    void OnCreate() override;
    void OnUpdate() override;

    /// Takes the track's levels and gives its clip.
    Ref<AudioClip> SelectTrack(const std::string& key);
    Ref<AudioSource> SpareSource() const;
    bool IsStopping(Ref<AudioSource> source) const;
    void ApplyVolume(float fadeTime);
    void StartFade(Ref<AudioSource> source, float to, float duration, bool stops);
    static void Advance(Fade& fade, float seconds);
    void CallAfter(float seconds, std::function<void()> call);

    std::vector<Fade> fades_;
    std::vector<Waiter> waiters_;
    int latestRequest_ = 0;
};

}  // namespace game
