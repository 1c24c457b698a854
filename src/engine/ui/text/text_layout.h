#pragma once

#include "engine/ui/text/font_library.h"

#include <limits>

namespace engine {

struct TextLine {
    size_t begin = 0;  ///< The glyphs [begin, end), without the break that ended the line.
    size_t end = 0;
    float width = 0;
    float baseline = 0;  ///< Downwards from the top of the block.
};

/// Shaped text broken into lines.
struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
    float scale = 1;          ///< What the glyphs' sizes and advances are to be multiplied by.
    bool splitsWord = false;  ///< A word was wider than a whole line.
};

struct TextFlow {
    float width = std::numeric_limits<float>::infinity();
    float lineSpacing = 1;
    float scale = 1;
};

/// Breaks at line feeds, and where a line would outgrow the flow: between words, or inside one that fits no line.
TextBlock BreakLines(std::span<const ShapedGlyph> glyphs, const TextFlow& flow);

/// The largest arrangement, from full size down to `minScale`, that fits a box; the smallest when none does.
TextBlock ShrinkToFit(std::span<const ShapedGlyph> glyphs, TextFlow flow, float width, float height, float minScale);

}  // namespace engine
