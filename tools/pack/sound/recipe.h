#pragma once

#include <vector>

#include "pack/sound/notation.h"

namespace pack::sound {

/// Values spaced evenly over a duration; one value is a constant, none is "not used".
using Curve = std::vector<float>;

struct Instrument {
    int bank = 0;
    int program = 0;
};

/// What one soundfont instrument plays. Its notes are timed in seconds.
struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    Curve bend;       ///< Semitones, from the first note to the end of the last.
    float level = 0;  ///< Decibels against the other tracks and layers.
    float pan = 0;
};

enum class Shape { Sine, Triangle, Saw, Square, Noise, Crackle };

/// One synthesised tone or noise. Times are seconds.
struct Layer {
    Shape shape = Shape::Sine;
    Curve hertz;                   ///< The pitch; for a crackle, sparks a second.
    std::vector<float> starts{0};  ///< It sounds once from each.
    float time = 0.2f;
    float attack = 0.002f;
    float hold = 0;
    Curve lowPass;
    Curve bandPass;
    Curve highPass;
    float resonance = 1;
    float metal = 0;    ///< Depth of an inharmonic overtone: bells, blades and coins.
    float flutter = 0;  ///< Beats a second of the volume: growls, wings and creaks.
    float drive = 0;    ///< Distortion.
    float level = 0;
    float pan = 0;
};

/// Everything needed to render one piece of music or one effect.
struct Recipe {
    std::vector<Track> tracks;
    std::vector<Layer> layers;
    double loopSeconds = 0;  ///< 0 for a sound that plays once.
    float reverb = 0;
    float loudness = 0;  ///< LUFS.
};

}  // namespace pack::sound
