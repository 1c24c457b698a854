/*
 * Turns a component's calls into entries in the list of playing sounds that `Audio` holds, each
 * tagged with its source and with whether it is a one-shot. The source keeps no playback state of
 * its own: stopping erases its entries, and the queries search the list for them.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"

namespace engine {

REGISTER_TYPE(AudioSource, Component, Play, Stop)

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    Audio& audio = Audio::Get();
    // One-shots are spared, so restarting the clip does not cut them off.
    std::erase_if(audio.playing_, [this](const auto& each) { return each.source == this && !each.isOneShot; });
    audio.Start({.clip = clip, .source = this});
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    Audio::Get().Start({.clip = oneShot, .source = this, .volume = volumeScale, .isOneShot = true});
}

void AudioSource::Stop() {
    std::erase_if(Audio::Get().playing_, [this](const auto& each) { return each.source == this; });
}

bool AudioSource::IsPlaying() const {
    const auto& playing = Audio::Get().StillPlaying();
    return std::any_of(playing.begin(), playing.end(), [this](const auto& each) { return each.source == this; });
}

float AudioSource::PlaybackTime() const {
    for (const auto& each : Audio::Get().StillPlaying()) {
        if (each.source == this && !each.isOneShot) return each.Position();
    }
    return 0;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
