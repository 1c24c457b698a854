#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace pack::sound {

inline constexpr int kSampleRate = 44100;

struct Frame {
    float left = 0;
    float right = 0;
};

/// Stereo sound at kSampleRate; full scale is 1.
using Wave = std::vector<Frame>;

std::size_t ToFrames(double seconds);
float ToGain(float decibels);

float Peak(const Wave& wave);

/// How loud the wave is to the ear while it sounds, in LUFS. Rests do not count, so a sparse part and a busy one
/// compare.
float Loudness(const Wave& wave);
void SetLoudness(Wave& wave, float loudness);

/// Removes what lies below hearing. Some instruments carry a steady offset, which only eats headroom.
void CutRumble(Wave& wave);

/// Adds `source` to `mix`, which grows as needed. `pan` runs from -1 (left) to 1 (right).
void MixInto(Wave& mix, const Wave& source, std::size_t offset = 0, float pan = 0);

/// Puts the wave in a hall and lengthens it by the hall's echo. `amount` runs from 0 (dry) to 1.
void AddReverb(Wave& wave, float amount);

/// Cuts the wave to `length` and adds what rang on beyond it to the start, as it would sound on a second pass.
void FoldLoop(Wave& wave, std::size_t length);

/// Drops the inaudible end and fades the last of what is left, so that the wave does not end in a click.
void TrimTail(Wave& wave);

/// Turns the wave down smoothly around every peak above `ceiling`. A loop's end is taken to touch its start.
void Limit(Wave& wave, float ceiling, bool isLoop);

/// Both throw when the file cannot be used.
void WriteOgg(const Wave& wave, const std::filesystem::path& file);
double OggSeconds(const std::filesystem::path& file);

}  // namespace pack::sound
