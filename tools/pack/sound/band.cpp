/*
 * Renders a track of notes to stereo frames with FluidSynth. The notes become a sorted list of key
 * strikes and releases, and the wave is then made block by block, with the events that are due
 * sent ahead of each block. The synth and its font are loaded once and serve one track after
 * another, so each track sets its program and bend anew and silences the channel when it is done.
 * Instruments and drums are looked up by name separately.
 */
#include "pack/sound/band.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <tuple>

#include <fluidsynth.h>
#include <fmt/format.h>

namespace pack::sound {
namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
// In a SoundFont the drum kits are in bank 128, and the program number picks the kit.
constexpr int kDrumBank = 128;
constexpr int kOrchestraKit = 48;
constexpr int kChannel = 0;
// In semitones, each way from the centre. `WheelAt` relies on the synth being set to the same
// range.
constexpr int kBendRange = 24;
// Events take effect at the start of a block, so a note may sound up to 63 frames late.
constexpr std::size_t kBlock = 64;
// How long rendering goes on after the last release; the silent part is trimmed afterwards.
constexpr double kRingSeconds = 3;

struct Event {
    std::size_t frame;
    int velocity;  ///< 0 lets the key go.
    int key;
};

std::vector<Event> ToEvents(const std::vector<Note>& notes) {
    constexpr double kHeld = 0.95;
    constexpr int kPlain = 84;
    constexpr int kAccented = 106;
    constexpr int kUnevenness = 10;  // No player strikes two notes alike.

    // Seeded the same for each call, so a track gets the same velocities in every build.
    std::minstd_rand random;
    std::vector<Event> events;
    for (const auto& note : notes) {
        // Plain notes get 84 to 93 and accented ones 106 to 115, within MIDI's limit of 127 and
        // never 0, which would mean a release.
        const int velocity = (note.isAccented ? kAccented : kPlain) + static_cast<int>(random() % kUnevenness);
        events.push_back({ToFrames(note.start), velocity, note.key});
        // Let go a little early, so that a key struck again at once has been released before. A
        // note that starts at 1 s and lasts 2 s ends at 2.9 s.
        events.push_back({ToFrames(note.start + note.length * kHeld), 0, note.key});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // Within a frame the releases come first, as their velocity is 0; otherwise a release
        // could cut off a note just struck on the same key.
        return std::tie(a.frame, a.velocity, a.key) < std::tie(b.frame, b.velocity, b.key);
    });
    return events;
}

// Gives the position of the 14-bit pitch wheel, with 8192 for no bend. For a curve of 0 and 12
// semitones, progress 0.5 gives 6 semitones, and 8192 + 6 / 24 * 8192 is 10240.
int WheelAt(const Curve& bend, double progress) {
    constexpr int kCentre = 8192;
    if (bend.empty()) return kCentre;
    const double place = std::clamp(progress, 0.0, 1.0) * (bend.size() - 1);
    const auto from = static_cast<std::size_t>(place);
    // At progress 1 there is no next point, so the last one is its own neighbour.
    const double semitones = std::lerp(bend[from], bend[std::min(from + 1, bend.size() - 1)], place - from);
    // A bend of 24 semitones would give 16384, one more than the wheel can take.
    return std::clamp(kCentre + static_cast<int>(semitones / kBendRange * kCentre), 0, 2 * kCentre - 1);
}

}  // namespace

// General MIDI program numbers counted from 0, where printed lists often count from 1.
std::optional<Instrument> FindInstrument(std::string_view name) {
    // clang-format off
    static const std::map<std::string_view, int> kPrograms = {
        {"piano", 0}, {"harpsichord", 6}, {"celesta", 8}, {"glockenspiel", 9}, {"music-box", 10}, {"vibraphone", 11},
        {"marimba", 12}, {"xylophone", 13}, {"bells", 14}, {"dulcimer", 15}, {"organ", 19}, {"accordion", 21},
        {"guitar", 24}, {"steel-guitar", 25}, {"upright-bass", 32}, {"finger-bass", 33}, {"violin", 40}, {"viola", 41},
        {"cello", 42}, {"contrabass", 43}, {"tremolo", 44}, {"pizzicato", 45}, {"harp", 46}, {"timpani", 47},
        {"strings", 48}, {"slow-strings", 49}, {"choir", 52}, {"oohs", 53}, {"orchestra-hit", 55}, {"trumpet", 56},
        {"trombone", 57}, {"tuba", 58}, {"muted-trumpet", 59}, {"horn", 60}, {"brass", 61}, {"oboe", 68},
        {"english-horn", 69}, {"bassoon", 70}, {"clarinet", 71}, {"piccolo", 72}, {"flute", 73}, {"recorder", 74},
        {"pan-flute", 75}, {"shakuhachi", 77}, {"ocarina", 79}, {"warm-pad", 89}, {"glass-pad", 92}, {"halo-pad", 94},
        {"crystal", 98}, {"sitar", 104}, {"koto", 107}, {"kalimba", 108}, {"fiddle", 110}, {"shanai", 111},
        {"tinkle-bell", 112}, {"steel-drums", 114}, {"woodblock", 115}, {"taiko", 116},
    };
    // clang-format on
    const auto found = kPrograms.find(name);
    if (found == kPrograms.end()) return std::nullopt;
    return Instrument{0, found->second};
}

std::optional<Drum> FindDrum(std::string_view name) {
    // clang-format off
    static const std::map<std::string_view, int> kKeys = {
        {"kick", 36}, {"bass-drum", 36},
        {"stick", 37}, {"snare", 38}, {"low-tom", 41}, {"hat", 42}, {"tom", 45}, {"high-tom", 48},
        {"tambourine", 54}, {"cymbal", 57}, {"bongo", 60}, {"conga", 63}, {"low-conga", 64}, {"shaker", 70},
        {"claves", 75}, {"block", 76}, {"low-block", 77}, {"triangle", 81}, {"sleigh-bells", 83}, {"bell-tree", 84},
    };
    // clang-format on
    const auto found = kKeys.find(name);
    if (found == kKeys.end()) return std::nullopt;
    // The kit matters as well as the key: `kick` and `bass-drum` share key 36 and differ by kit
    // alone.
    const bool isOrchestral = name == "bass-drum" || name == "snare" || name == "cymbal";
    return Drum{{kDrumBank, isOrchestral ? kOrchestraKit : 0}, found->second};
}

struct Band::Player {
    // Declared before the synth so that it is destroyed after it: a synth must not outlive its
    // settings.
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings{new_fluid_settings(),
                                                                            delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> synth{nullptr, delete_fluid_synth};
    int font = FLUID_FAILED;

    void Send(const Event& event) {
        if (event.velocity == 0) {
            fluid_synth_noteoff(synth.get(), kChannel, event.key);
            return;
        }
        // A key for which the instrument has no sample starts no voice, so the count of voices
        // before and after shows whether the note can sound.
        const int sounding = fluid_synth_get_active_voice_count(synth.get());
        fluid_synth_noteon(synth.get(), kChannel, event.key, event.velocity);
        if (fluid_synth_get_active_voice_count(synth.get()) == sounding) {
            throw std::runtime_error(fmt::format("key {} is outside the instrument's range", event.key));
        }
    }

    // Left and right go to the same buffer, from offsets 0 and 1 in steps of 2, which is the
    // interleaved layout of `Frame`. `frames` must have room for a whole block.
    void Render(Frame* frames) { fluid_synth_write_float(synth.get(), kBlock, frames, 0, 2, frames, 1, 2); }
};

Band::Band() {
    // FluidSynth sets up its shared tables on first use, without a lock of its own.
    static std::mutex setUp;
    const std::lock_guard lock(setUp);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);

    player_ = std::make_unique<Player>();
    fluid_settings_t* settings = player_->settings.get();
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    // The synth's own effects stay off, since `Mixdown` adds one reverb to the whole mix.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Samples are loaded when a program is selected, not the whole font at once.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    player_->synth.reset(new_fluid_synth(settings));
    // If no synth was made, `font` is still `FLUID_FAILED`, so the check below covers both
    // failures.
    if (player_->synth) player_->font = fluid_synth_sfload(player_->synth.get(), kSoundfont, 0);
    if (player_->font == FLUID_FAILED) {
        throw std::runtime_error(fmt::format("cannot load {}: install fluidr3mono-gm-soundfont", kSoundfont));
    }
}

// Defined here because `Player` is incomplete in the header and `unique_ptr` needs the whole type
// to delete it.
Band::~Band() = default;

Wave Band::Play(const Track& track) {
    const auto events = ToEvents(track.notes);
    if (events.empty()) return {};

    fluid_synth_t* synth = player_->synth.get();
    fluid_synth_program_select(synth, kChannel, player_->font, track.instrument.bank, track.instrument.program);
    fluid_synth_pitch_wheel_sens(synth, kChannel, kBendRange);

    const auto first = static_cast<double>(events.front().frame);
    const auto last = static_cast<double>(events.back().frame);
    // Rounded down to whole blocks, so that the last `Render` stays inside the wave: 1000 frames
    // become 960.
    Wave wave((events.back().frame + ToFrames(kRingSeconds)) / kBlock * kBlock);
    auto event = events.begin();
    // Sets the wheel even without a curve, since an earlier track may have left it bent.
    fluid_synth_pitch_bend(synth, kChannel, WheelAt(track.bend, 0));
    for (std::size_t at = 0; at < wave.size(); at += kBlock) {
        // The curve stretches from the first strike to the last release. Before and after that
        // `WheelAt` clamps the progress to its ends.
        if (!track.bend.empty())
            fluid_synth_pitch_bend(synth, kChannel, WheelAt(track.bend, (at - first) / (last - first)));
        for (; event != events.end() && event->frame <= at; ++event) player_->Send(*event);
        player_->Render(&wave[at]);
    }

    fluid_synth_all_sounds_off(synth, kChannel);
    // One more block is rendered and dropped, so that what is left of this track doesn't run into
    // the next.
    Frame discarded[kBlock];
    player_->Render(discarded);
    TrimTail(wave);
    return wave;
}

}  // namespace pack::sound
