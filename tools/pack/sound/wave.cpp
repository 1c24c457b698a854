/*
 * Holds the operations on finished stereo waves: measuring, mixing, reverb, looping, trimming,
 * limiting, and Ogg Vorbis files. Most of them change the wave in place and keep nothing between
 * calls. Order matters to the caller. Reverb lengthens the wave, so folding a loop has to follow
 * it for the echoes to wrap round to the start. Mixing, folding and gain can all raise peaks, so a
 * ceiling holds only if `Limit` comes after them.
 */
#include "pack/sound/wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <sndfile.h>

namespace pack::sound {
namespace {

// What `Loudness` reports when no block passes its gate, and what `SetLoudness` refuses.
constexpr float kSilence = -120;
constexpr float kDither = 1e-12f;  // Keeps filters out of slow denormal numbers during rests.

float Magnitude(const Frame& frame) {
    return std::max(std::abs(frame.left), std::abs(frame.right));
}

void Scale(Frame& frame, float gain) {
    frame.left *= gain;
    frame.right *= gain;
}

// `z1` and `z2` carry the past of one signal, so each channel needs its own copy. `z1` must be
// updated first, as it uses the old `z2`.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double operator()(double in) {
        const double out = b0 * in + z1;
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        return out;
    }
};

/// The ear's frequency response as ITU-R BS.1770 models it, at 44.1 kHz.
struct Ear {
    Biquad shelf{1.530841, -2.650980, 1.169079, -1.663655, 0.712595};
    Biquad rumble{1, -2, 1, -1.989170, 0.989199};

    double Power(float sample) {
        const double heard = rumble(shelf(sample + kDither) + kDither);
        return heard * heard;
    }
};

// Gives 0 when nothing lies above the gate, which `Loudness` takes as silence.
double MeanAbove(const std::vector<double>& powers, double gate) {
    double sum = 0;
    int count = 0;
    for (const double power : powers) {
        if (power > gate) {
            sum += power;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

// A ring buffer. `at_` marks the oldest sample, which must be read before `Push` overwrites it and
// moves on. A sample thus returns after exactly as many steps as the line is long.
class Delay {
public:
    explicit Delay(std::size_t length) : line_(length) {}

    // Each pass feeds back 0.84 of the echo, so it dies away, to about 0.17 after ten passes. The
    // smoothing in `damped_` makes high notes fade sooner than low ones.
    float Comb(float in) {
        constexpr float kFeedback = 0.84f;
        constexpr float kDamping = 0.35f;
        const float out = line_[at_];
        damped_ = out * (1 - kDamping) + damped_ * kDamping;
        Push(in + damped_ * kFeedback);
        return out;
    }

    // Thickens the echoes: a single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one
    // line length apart.
    float AllPass(float in) {
        const float delayed = line_[at_];
        Push(in + delayed * 0.5f);
        return delayed - in;
    }

private:
    void Push(float sample) {
        line_[at_] = sample;
        if (++at_ == line_.size()) at_ = 0;
    }

    std::vector<float> line_;
    std::size_t at_ = 0;
    float damped_ = 0;
};

/// One side of a Schroeder reverberator. The delays are primes, so that their echoes never line up.
class Hall {
public:
    // `spread` lengthens each delay, so two halls fed the same signal give different echoes and
    // the reverb sounds wide.
    explicit Hall(std::size_t spread) {
        for (const std::size_t length : {1171, 1289, 1409, 1523, 1637, 1759}) combs_.emplace_back(length + spread);
        for (const std::size_t length : {547, 419, 241}) diffusers_.emplace_back(length + spread);
    }

    float operator()(float in) {
        float out = 0;
        // The combs run side by side on the same input and are summed. The diffusers run one after
        // another on that sum.
        for (auto& comb : combs_) out += comb.Comb(in);
        for (auto& diffuser : diffusers_) out = diffuser.AllPass(out);
        return out;
    }

private:
    std::vector<Delay> combs_;
    std::vector<Delay> diffusers_;
};

}  // namespace

// Rounds to the nearest frame. The time must not be negative, since the result is unsigned.
std::size_t ToFrames(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

float ToGain(float decibels) {
    return std::pow(10.f, decibels / 20);
}

float Peak(const Wave& wave) {
    float peak = 0;
    for (const auto& frame : wave) peak = std::max(peak, Magnitude(frame));
    return peak;
}

// Averages the power of both sides in blocks of a tenth of a second, then takes the mean twice:
// first over blocks that are not silent, then over those above a tenth of that mean. With powers
// 1, 1 and 0.01 the first mean is 0.67, the gate 0.067, and the result 1, so rests don't make a
// piece count as quieter.
float Loudness(const Wave& wave) {
    constexpr std::size_t kBlock = kSampleRate / 10;
    constexpr double kAbsoluteGate = 1e-11;
    constexpr double kRelativeGate = 0.1;

    // The extra block takes the frames left over at the end.
    std::vector<double> powers(wave.size() / kBlock + 1);
    Ear left, right;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        powers[i / kBlock] += (left.Power(wave[i].left) + right.Power(wave[i].right)) / kBlock;
    }
    const double ungated = MeanAbove(powers, kAbsoluteGate);
    if (ungated == 0) return kSilence;
    // At least one block passes the second gate, as the largest is no smaller than the mean, so
    // the logarithm never sees 0.
    return static_cast<float>(-0.691 + 10 * std::log10(MeanAbove(powers, ungated * kRelativeGate)));
}

void SetLoudness(Wave& wave, float loudness) {
    const float present = Loudness(wave);
    // Silence has no gain that would reach the target, and would only have its dither amplified.
    if (present <= kSilence) throw std::runtime_error("it makes no sound");
    const float gain = ToGain(loudness - present);
    for (auto& frame : wave) Scale(frame, gain);
}

void CutRumble(Wave& wave) {
    constexpr float kFollow = 0.003f;  // About 20 Hz.
    Frame offset;
    for (auto& frame : wave) {
        offset.left += (frame.left + kDither - offset.left) * kFollow;
        offset.right += (frame.right + kDither - offset.right) * kFollow;
        frame = {frame.left - offset.left, frame.right - offset.right};
    }
}

// The squares of the two gains add up to 2 for any pan, so a sound keeps its power as it moves: 1
// and 1 in the middle, 0 and 1.41 at the far right. The mix grows to fit but never shrinks.
// `source` must not be `mix` itself, which the resize may move.
void MixInto(Wave& mix, const Wave& source, std::size_t offset, float pan) {
    mix.resize(std::max(mix.size(), offset + source.size()));
    const float left = std::sqrt(1 - pan);
    const float right = std::sqrt(1 + pan);
    for (std::size_t i = 0; i < source.size(); ++i) {
        mix[offset + i].left += source[i].left * left;
        mix[offset + i].right += source[i].right * right;
    }
}

void AddReverb(Wave& wave, float amount) {
    constexpr double kEchoSeconds = 2;
    constexpr float kSend = 0.045f;
    constexpr float kBassCut = 0.03f;  // About 200 Hz: echoing bass only muddies a mix.
    if (amount <= 0) return;

    // Room for the echoes to ring out after the last frame. The loop runs over these silent frames
    // too.
    wave.resize(wave.size() + ToFrames(kEchoSeconds));
    Hall left(0), right(29);
    float bass = 0;
    for (auto& frame : wave) {
        const float in = frame.left + frame.right + kDither;
        bass += (in - bass) * kBassCut;
        // Dither is added again because subtracting the bass removes the constant that went into
        // `in`.
        const float sent = (in - bass) * kSend * amount + kDither;
        frame.left += left(sent);
        frame.right += right(sent);
    }
}

// Adds what rings on past the end to the start, so the loop repeats without a gap. With a length
// of 100, frame 230 lands on frame 30. A shorter wave is padded with silence. The length must be
// above 0.
void FoldLoop(Wave& wave, std::size_t length) {
    for (std::size_t i = length; i < wave.size(); ++i) {
        wave[i % length].left += wave[i].left;
        wave[i % length].right += wave[i].right;
    }
    wave.resize(length);
}

void TrimTail(Wave& wave) {
    // About 0.005 of the peak. A silent wave has a threshold of 0 and is trimmed to nothing.
    const float inaudible = Peak(wave) * ToGain(-46);
    while (!wave.empty() && Magnitude(wave.back()) <= inaudible) wave.pop_back();

    // Fades the last eighth down to 0 at the final frame, so the cut makes no click.
    const std::size_t fade = wave.size() / 8;
    for (std::size_t i = 0; i < fade; ++i) Scale(wave[wave.size() - 1 - i], static_cast<float>(i) / fade);
}

// Finds the gain that each frame needs, then slopes the gains around the peaks. Both passes can
// only lower a gain, so the ceiling still holds after them. Both sides of a frame share a gain,
// which keeps the stereo balance.
void Limit(Wave& wave, float ceiling, bool isLoop) {
    constexpr float kAttack = 1 / (0.005f * kSampleRate);
    constexpr float kRelease = 1 / (0.08f * kSampleRate);

    const std::size_t size = wave.size();
    std::vector<float> gains(size);
    for (std::size_t i = 0; i < size; ++i) gains[i] = ceiling / std::max(ceiling, Magnitude(wave[i]));

    // A loop is walked twice, so that a slope begun at one end carries on across the seam.
    const std::size_t reach = isLoop ? 2 * size : size;
    // Lets the gain recover slowly after a peak. One at twice the ceiling needs 0.5, and climbs
    // back to 1 over 40 ms.
    for (std::size_t i = 1; i < reach; ++i) {
        gains[i % size] = std::min(gains[i % size], gains[(i - 1) % size] + kRelease);
    }
    // Runs backwards so that the gain starts to fall before a peak arrives, at most 5 ms ahead.
    for (std::size_t i = reach; i-- > 1;) {
        gains[(i - 1) % size] = std::min(gains[(i - 1) % size], gains[i % size] + kAttack);
    }
    for (std::size_t i = 0; i < size; ++i) Scale(wave[i], gains[i]);
}

void WriteOgg(const Wave& wave, const std::filesystem::path& file) {
    constexpr std::size_t kBlock = 4096;  // The Vorbis encoder takes its working memory from the stack.
    // The frames are handed to the encoder as plain interleaved floats, which holds only while
    // `Frame` has no padding.
    static_assert(sizeof(Frame) == 2 * sizeof(float));

    SF_INFO format{.samplerate = kSampleRate, .channels = 2, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> out(sf_open(file.c_str(), SFM_WRITE, &format), sf_close);
    // A failed open leaves no handle, so the reason is asked of the library as a whole.
    if (!out) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));

    for (std::size_t at = 0; at < wave.size(); at += kBlock) {
        const auto count = static_cast<sf_count_t>(std::min(kBlock, wave.size() - at));
        // Counted in frames, not floats. A short write is treated as a failure.
        if (sf_writef_float(out.get(), &wave[at].left, count) != count) {
            throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(out.get()));
        }
    }
}

double OggSeconds(const std::filesystem::path& file) {
    SF_INFO format{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> in(sf_open(file.c_str(), SFM_READ, &format), sf_close);
    if (!in) throw std::runtime_error("cannot read " + file.string() + ": delete it and pack again");
    // The cast comes before the division to keep the fraction: 66150 frames at 44100 are 1.5
    // seconds.
    return static_cast<double>(format.frames) / format.samplerate;
}

}  // namespace pack::sound
