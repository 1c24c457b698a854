/*
 * Keeps a list of what is playing and works out from the clock what should be heard; it produces
 * no sound itself. `Start` records a clip with its start time, and `Voices` derives position,
 * volume and time left on each call. Time is unscaled, so slowing or pausing scaled time does not
 * affect sounds.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"

namespace engine {
namespace {

std::string EffectPath(std::string_view name) {
    std::string words;
    // Unsigned, because `std::isupper` and `std::tolower` are undefined for negative values. Each
    // capital after the start gets its own hyphen, so "UIClick" becomes "u-i-click".
    for (const unsigned char letter : name) {
        if (std::isupper(letter) && !words.empty()) words += '-';
        words += static_cast<char>(std::tolower(letter));
    }
    return std::string(AudioClip::kPathPrefix) + "sfx/" + words;
}

}  // namespace

void Audio::Play(Ref<AudioClip> clip, float volume) {
    Get().Start({.clip = clip, .volume = volume, .isOneShot = true});
}

void Audio::PlayNamed(std::string_view name) {
    if (name.empty()) return;
    Guarded(nullptr, [name] { Play(App().GetContent().Load<AudioClip>(EffectPath(name))); });
}

std::vector<Voice> Audio::Voices() {
    Audio& audio = Get();
    std::vector<Voice> voices;
    for (const Playing& playing : audio.StillPlaying()) {
        voices.push_back({.id = playing.id,
                          .file = AudioClip::FileOf(App().GetContent().Folder(), playing.clip->Path()),
                          .volume = audio.HeardVolume(playing),
                          .loop = playing.Loops(),
                          .secondsLeft = playing.clip->length - playing.Position()});
    }
    return voices;
}

Audio& Audio::Get() {
    return App().Service<Audio>();
}

void Audio::Start(Playing playing) {
    // The methods of `Playing` rely on this: they use the clip unchecked and wrap by its length.
    if (!playing.clip || playing.clip->length <= 0) return;
    // Clears the list here too, so that it does not grow when nobody asks for `Voices`.
    std::erase_if(playing_, std::mem_fn(&Playing::HasEnded));
    playing.id = ++lastId_;
    playing.startTime = Time::UnscaledElapsed();
    playing_.push_back(playing);
}

const std::vector<Audio::Playing>& Audio::StillPlaying() {
    std::erase_if(playing_, std::mem_fn(&Playing::HasEnded));
    return playing_;
}

float Audio::HeardVolume(const Playing& playing) const {
    const AudioSource* source = playing.source.Get();
    if (source && source->mute) return 0;
    const float volume = playing.volume * (source ? source->volume : 1);
    // Skips the listener's volume and the need for an active listener, but not `mute`, which was
    // tested first.
    if (source && source->ignoreListenerVolume) return volume;

    const bool isHeard = listeners_.empty() ||
                         std::any_of(listeners_.begin(), listeners_.end(), std::mem_fn(&Component::IsActiveAndEnabled));
    return isHeard ? volume * listenerVolume_ : 0;
}

bool Audio::Playing::Loops() const {
    return !isOneShot && source && source->loop;
}

bool Audio::Playing::HasEnded() const {
    // Measured from the very start, so a loop past its first pass ends at once when its source
    // goes or stops looping.
    return !Loops() && Time::UnscaledElapsed() - startTime >= clip->length;
}

float Audio::Playing::Position() const {
    // A 3-second loop started 7 seconds ago is at 1.
    return static_cast<float>(std::fmod(Time::UnscaledElapsed() - startTime, clip->length));
}

}  // namespace engine
