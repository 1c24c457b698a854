#include "engine/audio/speaker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <span>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sndfile.h>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 48;
constexpr int kNoChannel = -1;
constexpr int kStopFadeMilliseconds = 30;

/// The card runs a little behind the game's clock, so a voice that disappears this near its end is left to finish.
constexpr float kFinishSeconds = 0.25f;

/// Decoded sounds above this size, which is music, are kept only while they play.
constexpr std::size_t kLargestKeptSamples = 10 * kSampleRate * kStereo;

using Samples = std::vector<float>;

/// Empty when the file cannot be used. The mixer's own loader would hold its lock, and stall all sound, while it
/// decodes.
Samples Decode(const std::filesystem::path& file) {
    SF_INFO format{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> in(sf_open(file.c_str(), SFM_READ, &format), sf_close);
    if (!in || format.samplerate != kSampleRate || format.channels != kStereo || format.frames == SF_COUNT_MAX)
        return {};
    Samples samples(format.frames * kStereo);
    samples.resize(sf_readf_float(in.get(), samples.data(), format.frames) * kStereo);
    return samples;
}

/// Bends the peaks of many sounds at once back under full scale, where the card would cut them off harshly.
void SoftenPeaks(void*, Uint8* stream, int bytes) {
    constexpr float kKnee = 0.7f;
    for (float& sample : std::span(reinterpret_cast<float*>(stream), bytes / sizeof(float))) {
        const float excess = std::abs(sample) - kKnee;
        if (excess > 0) sample = std::copysign(kKnee + (1 - kKnee) * std::tanh(excess / (1 - kKnee)), sample);
    }
}

/// A file's samples, decoded on another thread so that no frame waits for them.
class Sound {
public:
    explicit Sound(const std::filesystem::path& file)
        : file_(file), decoding_(std::async(std::launch::async, Decode, file)) {}

    bool IsDecoding() {
        if (decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Finish();
        return decoding_.valid();
    }

    Mix_Chunk* Chunk() const { return chunk_.get(); }
    bool IsLarge() const { return samples_.size() > kLargestKeptSamples; }

private:
    void Finish() {
        samples_ = decoding_.get();
        if (samples_.empty()) {
            LogWarning("can't play " + file_.string() + ": pack the content again");
            return;
        }
        chunk_.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_.data()), samples_.size() * sizeof(float)));
    }

    std::filesystem::path file_;
    std::future<Samples> decoding_;
    Samples samples_;
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk_{nullptr, Mix_FreeChunk};
};

int MixerVolume(const Voice& voice) {
    return static_cast<int>(std::lround(std::clamp(voice.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

class Speaker::Mixer {
public:
    Mixer() {
        Mix_AllocateChannels(kChannels);
        Mix_SetPostMix(SoftenPeaks, nullptr);
    }

    ~Mixer() {
        Mix_HaltChannel(-1);
        sounds_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Update(const std::vector<Voice>& voices) {
        for (auto& [id, playback] : playbacks_) playback.isWanted = false;
        for (const auto& voice : voices) {
            Playback& playback = playbacks_[voice.id];
            playback.voice = voice;
            playback.isWanted = true;
        }

        startedNow_.clear();
        for (auto each = playbacks_.begin(); each != playbacks_.end();) {
            each = Follow(each->second) ? std::next(each) : playbacks_.erase(each);
        }
        DropIdleMusic();
    }

private:
    struct Playback {
        Voice voice;
        bool isWanted = true;
        bool hasStarted = false;
        int channel = kNoChannel;
    };

    /// False once nothing more is to be done for it.
    bool Follow(Playback& playback) {
        if (playback.channel != kNoChannel && channelOwners_[playback.channel] != playback.voice.id) {
            playback.channel = kNoChannel;
        }
        const bool isFinishing = !playback.voice.loop && playback.voice.secondsLeft < kFinishSeconds;
        if (!playback.isWanted && !isFinishing) {
            if (playback.channel != kNoChannel) Mix_FadeOutChannel(playback.channel, kStopFadeMilliseconds);
            return false;
        }
        if (!playback.hasStarted) Start(playback);
        if (playback.channel != kNoChannel) Mix_Volume(playback.channel, MixerVolume(playback.voice));
        return playback.isWanted || !playback.hasStarted;
    }

    void Start(Playback& playback) {
        const Voice& voice = playback.voice;
        Sound& sound = sounds_.try_emplace(voice.file, voice.file).first->second;
        if (sound.IsDecoding()) return;
        playback.hasStarted = true;

        // One blow on five enemies is five copies in step, which would only be five times as loud.
        const bool isCopy = !voice.loop && std::count(startedNow_.begin(), startedNow_.end(), &sound) > 0;
        const int channel = Mix_GroupAvailable(-1);
        if (!sound.Chunk() || isCopy || channel == kNoChannel) return;

        Mix_Volume(channel, MixerVolume(voice));
        playback.channel = Mix_PlayChannel(channel, sound.Chunk(), voice.loop ? -1 : 0);
        channelOwners_[channel] = voice.id;
        startedNow_.push_back(&sound);
    }

    void DropIdleMusic() {
        std::erase_if(sounds_, [](const auto& entry) { return entry.second.IsLarge() && !IsOnAChannel(entry.second); });
    }

    static bool IsOnAChannel(const Sound& sound) {
        for (int channel = 0; channel < kChannels; ++channel) {
            if (Mix_GetChunk(channel) == sound.Chunk() && Mix_Playing(channel)) return true;
        }
        return false;
    }

    std::map<std::filesystem::path, Sound> sounds_;
    std::map<std::uint64_t, Playback> playbacks_;
    std::uint64_t channelOwners_[kChannels] = {};
    std::vector<const Sound*> startedNow_;
};

Speaker::Speaker() {
    const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (hasDriver && Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, kStereo, kBufferFrames, nullptr, 0) == 0) {
        mixer_ = std::make_unique<Mixer>();
        return;
    }
    LogWarning(std::string("no audio device, so the game is silent: ") + SDL_GetError());
    if (hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Speaker::~Speaker() = default;

bool Speaker::IsOpen() const {
    return mixer_ != nullptr;
}

void Speaker::SetPaused(bool paused) {
    if (mixer_) paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

void Speaker::Update(const std::vector<Voice>& voices) {
    if (mixer_) mixer_->Update(voices);
}

}  // namespace engine
