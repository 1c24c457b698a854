/*
 * Plays music over several audio sources, so that one track can fade out while another fades in.
 * Public calls turn into entries in two lists: fades, which move a source's volume, and waiters,
 * which run a callback after a time. `OnUpdate` advances both. A request counter lets a delayed
 * start notice that a newer request has come in.
 */
#include "game/core/music_audio_source.h"

#include <algorithm>
#include <cmath>

#include "game/gamedata/game_data_manager.h"

namespace game {

REGISTER_TYPE(MusicAudioSource, Component)

void MusicAudioSource::SetMusic(const std::string& key, float fadeTime) {
    if (const auto clip = SelectTrack(key)) SetMusic(clip, fadeTime);
}

void MusicAudioSource::SetMusic(Ref<AudioClip> clip, float fadeTime) {
    // Read before `Stop`, because a fade time of 0 silences the sources inside that call.
    const float silentAfter = IsPlaying() ? fadeTime : 0;
    Stop(fadeTime);
    // `Stop` has just raised the counter, so the number captured here belongs to this request. Any
    // later `Stop`, `SetMusic` or `ChangeMusic` raises it again, and this start is then dropped.
    CallAfter(silentAfter, [this, clip, request = latestRequest_] {
        if (request == latestRequest_) Play(sources.front(), clip);
    });
}

void MusicAudioSource::ChangeMusic(const std::string& key, float crossTime) {
    const auto clip = SelectTrack(key);
    if (!clip) return;
    const auto spare = SpareSource();
    // `Stop` comes before `Play`: it also fades out a spare that is still sounding, and `Play`
    // then replaces that fade. The other way round, the new track would be faded out.
    Stop(crossTime);
    Play(spare, clip, /*loop=*/true, crossTime);
}

void MusicAudioSource::Stop(float fadeTime, std::function<void()> onComplete) {
    // Raised even when nothing plays, since a track may be waiting to start.
    ++latestRequest_;
    const float silentAfter = IsPlaying() ? fadeTime : 0;
    for (const auto source : sources) Stop(source, fadeTime);
    CallAfter(silentAfter, std::move(onComplete));
}

void MusicAudioSource::Stop(Ref<AudioSource> source, float fadeTime, std::function<void()> onComplete) {
    const bool plays = source && source->IsPlaying();
    if (plays) StartFade(source, 0, fadeTime, /*stops=*/true);
    CallAfter(plays ? fadeTime : 0, std::move(onComplete));
}

void MusicAudioSource::Play(Ref<AudioSource> source, Ref<AudioClip> clip, bool loop, float fadeTime) {
    source->clip = clip;
    source->loop = loop;
    source->volume = 0;
    source->Play();
    StartFade(source, volume * masterVolume, fadeTime, /*stops=*/false);
}

// With a track level of 0.8, a new volume of 0.5 gives 0.4; a master volume of 0.5 then makes the
// source play at 0.2.
void MusicAudioSource::SetVolume(float newVolume, float fadeTime) {
    volume = mainVolume * newVolume;
    ApplyVolume(fadeTime);
}

void MusicAudioSource::SetMasterVolume(float newMasterVolume, float fadeTime) {
    masterVolume = newMasterVolume;
    ApplyVolume(fadeTime);
}

void MusicAudioSource::Mute(bool mute) {
    for (const auto source : sources) source->mute = mute;
}

Ref<AudioSource> MusicAudioSource::FindPlayingSource() const {
    for (const auto source : sources) {
        if (source->IsPlaying()) return source;
    }
    return nullptr;
}

void MusicAudioSource::Validate() {
    if (sources.size() < 2) throw Error("a music player needs two sources or more to cross-fade");
}

void MusicAudioSource::OnCreate() {
    for (const auto source : sources) source->ignoreListenerVolume = true;
}

void MusicAudioSource::OnUpdate() {
    const float seconds = Time::UnscaledDelta();
    for (Fade& fade : fades_) Advance(fade, seconds);
    std::erase_if(fades_, [](const Fade& fade) { return fade.elapsed >= fade.duration; });

    // Fades have advanced already, so a waiter as long as its fade finds the source stopped. The
    // list is swapped out because a callback may add waiters; those start counting next frame.
    for (Waiter& waiter : std::exchange(waiters_, {})) {
        waiter.elapsed += seconds;
        if (waiter.elapsed >= waiter.duration) {
            Guarded(this, waiter.call);
        } else {
            waiters_.push_back(std::move(waiter));
        }
    }
}

Ref<AudioClip> MusicAudioSource::SelectTrack(const std::string& key) {
    const auto* music = GameDataManager::Instance().assetData->GetMusicData(key);
    if (!music) {
        App().ReportError("the asset index has no music '" + key + "'", this);
        return nullptr;
    }
    mainVolume = volume = music->maxVolume;
    return music->clip;
}

/// An idle source; when every one plays, the one that will be missed least.
Ref<AudioSource> MusicAudioSource::SpareSource() const {
    // -1 puts idle sources below playing ones. Among equals the first in the list wins.
    const auto loudness = [](Ref<AudioSource> source) { return source->IsPlaying() ? source->volume : -1; };
    return *std::min_element(sources.begin(), sources.end(), [&](auto a, auto b) { return loudness(a) < loudness(b); });
}

bool MusicAudioSource::IsStopping(Ref<AudioSource> source) const {
    return std::any_of(fades_.begin(), fades_.end(),
                       [&](const Fade& fade) { return fade.source == source && fade.stops; });
}

void MusicAudioSource::ApplyVolume(float fadeTime) {
    // While the time scale is 0, the new level applies at once.
    const float duration = Time::Scale() > 0 ? fadeTime : 0;
    for (const auto source : sources) {
        // A source on its way to a stop is left alone: a new fade would replace the stopping one
        // and bring the old track back up.
        if (source->IsPlaying() && !IsStopping(source))
            StartFade(source, volume * masterVolume, duration, /*stops=*/false);
    }
}

void MusicAudioSource::StartFade(Ref<AudioSource> source, float to, float duration, bool stops) {
    // A source has one fade at most. The new one starts from the volume reached so far, so there
    // is no jump.
    std::erase_if(fades_, [&](const Fade& fade) { return fade.source == source; });
    Fade fade{source, source->volume, to, duration, stops};
    // A duration of 0 is finished by this call and never enters the list; a longer fade keeps its
    // starting volume here.
    Advance(fade, 0);
    if (duration > 0) fades_.push_back(fade);
}

void MusicAudioSource::Advance(Fade& fade, float seconds) {
    fade.elapsed += seconds;
    const bool isOver = fade.elapsed >= fade.duration;
    // From 0 to 0.8 over 0.2 seconds, 0.05 seconds give 0.2. Testing for the end first also avoids
    // dividing by a duration of 0.
    fade.source->volume = isOver ? fade.to : std::lerp(fade.from, fade.to, fade.elapsed / fade.duration);
    if (isOver && fade.stops) fade.source->Stop();
}

void MusicAudioSource::CallAfter(float seconds, std::function<void()> call) {
    if (!call) return;
    if (seconds > 0) {
        waiters_.push_back({seconds, std::move(call)});
    } else {
        call();
    }
}

}  // namespace game
