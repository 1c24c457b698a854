/*
 * Mixes a recipe's tracks and synthesised layers into one wave, each brought to its own loudness
 * first. Reverb is laid over the sum, the end is then folded into a loop or trimmed, and the final
 * loudness and limit come last.
 */
#include "pack/sound/mixdown.h"

#include <stdexcept>

#include <fmt/format.h>

#include "pack/sound/band.h"
#include "pack/sound/synth.h"

namespace pack::sound {
namespace {

void AddStem(Wave& mix, Wave stem, float level, float pan) {
    constexpr float kStemLoudness = -24;
    CutRumble(stem);
    SetLoudness(stem, kStemLoudness + level);
    MixInto(mix, stem, 0, pan);
}

void AddTracks(Wave& mix, const std::vector<Track>& tracks) {
    if (tracks.empty()) return;
    // Made only when there are tracks, so a recipe of layers alone needs no soundfont.
    Band band;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        try {
            AddStem(mix, band.Play(tracks[i]), tracks[i].level, tracks[i].pan);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(fmt::format("track {}: {}", i + 1, error.what()));
        }
    }
}

}  // namespace

Wave Mixdown(const Recipe& recipe) {
    Wave mix;
    AddTracks(mix, recipe.tracks);
    for (const auto& layer : recipe.layers) AddStem(mix, Synthesise(layer), layer.level, layer.pan);
    AddReverb(mix, recipe.reverb);

    const bool isLoop = recipe.loopSeconds > 0;
    if (isLoop) {
        FoldLoop(mix, ToFrames(recipe.loopSeconds));
    } else {
        TrimTail(mix);
    }
    SetLoudness(mix, recipe.loudness);
    // Follows the loudness, which can raise peaks above the ceiling.
    Limit(mix, kCeiling, isLoop);
    return mix;
}

}  // namespace pack::sound
