/*
 * Keeps the listener level and the list of listeners in the shared `Audio`; a listener stays
 * listed from `OnCreate` to `OnDestroy`, disabled or not.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio.h"

namespace engine {

REGISTER_TYPE(AudioListener, Component)

float AudioListener::Volume() {
    return Audio::Get().listenerVolume_;
}

void AudioListener::SetVolume(float volume) {
    Audio::Get().listenerVolume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioListener::OnCreate() {
    Audio::Get().listeners_.push_back(this);
}

void AudioListener::OnDestroy() {
    std::erase(Audio::Get().listeners_, this);
}

}  // namespace engine
