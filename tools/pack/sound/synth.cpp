/*
 * Renders a layer into samples, one strike for each of its starts, and mixes the strikes into a
 * single wave. Each sample passes from the oscillator through distortion, the low, band and high
 * pass filters, flutter and the envelope, in that order. The strikes share one oscillator, so its
 * phase and random sequence run on from one to the next, while filters start afresh. The layer's
 * level and pan are not applied here.
 */
#include "pack/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace pack::sound {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

/// Glides by equal musical intervals, which is how the ear hears a frequency move evenly.
double FrequencyAt(const Curve& curve, double progress) {
    // The curve must not be empty and progress must lie within 0 to 1. Halfway through {100, 400}
    // this gives 100 * 4^0.5 = 200, not 250. A single value has a ratio of 1 and stays constant.
    const double place = progress * (curve.size() - 1);
    const auto from = static_cast<std::size_t>(place);
    const auto to = std::min(from + 1, curve.size() - 1);
    return curve[from] * std::pow(curve[to] / curve[from], place - from);
}

// Rises as a square, holds at 1, then decays. The factor 1 - decayed brings the end to 0, where
// the exponential alone would stop at about 0.018 and click.
double Envelope(const Layer& layer, double time) {
    constexpr double kSteepness = 4;
    if (time < layer.attack) return std::pow(time / layer.attack, 2);
    const double decayed = (time - layer.attack - layer.hold) / (layer.time - layer.attack - layer.hold);
    if (time <= layer.attack + layer.hold) return 1;
    return std::exp(-kSteepness * decayed) * (1 - decayed);
}

/// A state-variable filter that stays stable while its cutoff sweeps.
struct Filter {
    double low = 0, band = 0, high = 0;
    // The filter's memory between samples, so one `Filter` must serve just one signal.
    double first = 0, second = 0;

    const Filter& Run(double in, double cutoff, double resonance) {
        // The tangent grows without bound as the cutoff nears half the sample rate, hence the cap
        // at 0.45 of it.
        const double g = std::tan(std::numbers::pi * std::min(cutoff / kSampleRate, 0.45));
        const double k = 1 / resonance;
        high = (in - (g + k) * first - second) / (1 + g * (g + k));
        band = g * high + first;
        low = g * band + second;
        first = g * high + band;
        second = g * band + low;
        return *this;
    }
};

class Oscillator {
public:
    explicit Oscillator(const Layer& layer) : layer_(layer) {}

    double Next(double progress) {
        const double step = layer_.hertz.empty() ? 0 : FrequencyAt(layer_.hertz, progress) / kSampleRate;
        turns_ += step;
        // `turns_` itself is left unwrapped: the overtone multiplies it by 2.76, and would jump if
        // it fell back to 0 at each turn.
        const double phase = turns_ - std::floor(turns_);
        switch (layer_.shape) {
            case Shape::Sine: return std::sin(kTurn * turns_ + Overtone(progress));
            case Shape::Triangle: return 1 - 4 * std::abs(phase - 0.5);
            case Shape::Saw: return Saw(phase, step);
            // Two saws half a turn apart cancel their slopes and leave -1 in the first half and 1
            // in the second.
            case Shape::Square: return Saw(phase, step) - Saw(std::fmod(phase + 0.5, 1), step);
            case Shape::Noise: return Noise();
            // The step, hertz over sample rate, doubles as the chance of a spark in each sample,
            // which averages `hertz` sparks a second.
            case Shape::Crackle: return Crackle(step);
        }
        return 0;
    }

private:
    double Overtone(double progress) const {
        constexpr double kBellRatio = 2.76;
        return layer_.metal * (1 - progress) * std::sin(kTurn * turns_ * kBellRatio);
    }

    /// The jump is rounded over one sample each side, or high notes would alias.
    static double Saw(double phase, double step) {
        // At phase 0 the correction lifts -1 to 0, and just before phase 1 it lowers 1 to 0, so
        // the two ends meet. A step of 0 reaches neither branch, and so never divides.
        const double ramp = 2 * phase - 1;
        if (phase < step) return ramp + std::pow(1 - phase / step, 2);
        if (phase > 1 - step) return ramp - std::pow(1 + (phase - 1) / step, 2);
        return ramp;
    }

    double Crackle(double chance) {
        constexpr double kSparkDecay = 0.992;
        spark_ = Chance() < chance ? 0.3 + 0.7 * Chance() : spark_ * kSparkDecay;
        return spark_ * Noise();
    }

    double Chance() { return static_cast<double>(random_()) / random_.max(); }
    double Noise() { return 2 * Chance() - 1; }

    const Layer& layer_;
    // Left at its default seed, so each render draws the same sequence.
    std::minstd_rand random_;
    double turns_ = 0;
    double spark_ = 1;
};

Wave Strike(const Layer& layer, Oscillator& oscillator) {
    Wave wave(ToFrames(layer.time));
    Filter low, band, high;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        // Stays below 1, as the last frame starts before `layer.time` is over. `FrequencyAt`
        // relies on that.
        const double progress = time / layer.time;

        double value = oscillator.Next(progress);
        // Skipped at 0 because tanh would colour even an undriven signal, turning 1 into 0.76.
        if (layer.drive > 0) value = std::tanh(value * (1 + layer.drive));
        if (!layer.lowPass.empty()) value = low.Run(value, FrequencyAt(layer.lowPass, progress), layer.resonance).low;
        if (!layer.bandPass.empty())
            value = band.Run(value, FrequencyAt(layer.bandPass, progress), layer.resonance).band;
        if (!layer.highPass.empty())
            value = high.Run(value, FrequencyAt(layer.highPass, progress), layer.resonance).high;
        // Swings between 0.2 and 1, so the sound never quite vanishes between beats.
        if (layer.flutter > 0) value *= 0.6 + 0.4 * std::cos(kTurn * layer.flutter * time);

        const auto sample = static_cast<float>(value * Envelope(layer, time));
        wave[i] = {sample, sample};
    }
    return wave;
}

}  // namespace

Wave Synthesise(const Layer& layer) {
    Wave wave;
    Oscillator oscillator(layer);
    for (const float start : layer.starts) MixInto(wave, Strike(layer, oscillator), ToFrames(start));
    return wave;
}

}  // namespace pack::sound
