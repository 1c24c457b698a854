/*
 * Breaks shaped glyphs into lines and measures the block they form. `BreakLines` asks for the end
 * of one line after another and stacks them by their largest glyph size, and `ShrinkToFit` repeats
 * this at ever smaller scales until the block fits. Glyphs keep their unscaled advances
 * throughout: the scale is applied only to the room and the results.
 */
#include "engine/ui/text/text_layout.h"

#include <algorithm>

namespace engine {
namespace {

// In ems, chosen so that capitals and Hangul syllables both sit in the middle of their line.
constexpr float kAscent = 0.95f;
constexpr float kDescent = 0.25f;

/// Lets text fit a box that was given the text's own preferred size.
constexpr float kTolerance = 0.05f;
constexpr float kShrinkStep = 0.96f;

bool IsSpace(char32_t code) {
    return code == ' ' || code == '\t' || code == 0x200B || code == 0x3000;
}

bool IsIdeographic(char32_t code) {
    return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF);
}

bool CanBreakBetween(char32_t before, char32_t after) {
    // Needs a letter or a later code after the hyphen, so "2-3" and "-5" stay whole.
    const bool afterHyphen = before == '-' && after >= 'A';
    return !IsSpace(after) && (IsSpace(before) || afterHyphen || IsIdeographic(after));
}

// The line shows glyphs up to `end`, and the following one starts at `next`. The newline or the
// spaces dropped at the break lie between them.
struct LineEnd {
    size_t end;
    size_t next;
    bool splitsWord = false;
};

LineEnd FindLineEnd(std::span<const ShapedGlyph> glyphs, size_t begin, float room) {
    size_t wordStart = begin;
    float width = 0;
    for (size_t i = begin; i < glyphs.size(); ++i) {
        if (glyphs[i].code == '\n') return {i, i + 1};
        if (i > begin && CanBreakBetween(glyphs[i - 1].code, glyphs[i].code)) wordStart = i;
        width += glyphs[i].advance;
        // Spaces may hang over the edge without causing a break. The first glyph is accepted
        // however wide it is, since an empty line would make no progress.
        if (width <= room || i == begin || IsSpace(glyphs[i].code)) continue;
        // The word began with the line and has nowhere to break, so it is cut before this glyph.
        if (wordStart == begin) return {i, i, true};
        size_t end = wordStart;
        while (end > begin && IsSpace(glyphs[end - 1].code)) --end;
        return {end, wordStart};
    }
    return {glyphs.size(), glyphs.size()};
}

}  // namespace

TextBlock BreakLines(std::span<const ShapedGlyph> glyphs, const TextFlow& flow) {
    TextBlock block{.scale = flow.scale};
    float top = 0;
    for (size_t begin = 0; begin < glyphs.size();) {
        const LineEnd found = FindLineEnd(glyphs, begin, (flow.width + kTolerance) / flow.scale);
        float width = 0;
        float size = glyphs[begin].style.size;
        for (const ShapedGlyph& glyph : glyphs.subspan(begin, found.end - begin)) {
            width += glyph.advance;
            size = std::max(size, glyph.style.size);
        }
        const float em = size * flow.scale;
        // For two lines of size 20 at scale 1 and a spacing of 1.5, each line is 24 high, the
        // baselines are at 19 and 55 and the block is 60 high. The spacing counts between lines
        // but not after the last.
        block.lines.push_back({begin, found.end, width * flow.scale, top + kAscent * em});
        block.width = std::max(block.width, width * flow.scale);
        block.height = top + (kAscent + kDescent) * em;
        block.splitsWord |= found.splitsWord;
        top += (kAscent + kDescent) * em * flow.lineSpacing;
        begin = found.next;
    }
    return block;
}

TextBlock ShrinkToFit(std::span<const ShapedGlyph> glyphs, TextFlow flow, float width, float height, float minScale) {
    // The scale goes 1, 0.96, 0.9216 and so on down to `minScale`, whose result is returned
    // whether it fits or not. A single line is judged by its width alone.
    for (flow.scale = 1;; flow.scale = std::max(flow.scale * kShrinkStep, minScale)) {
        TextBlock block = BreakLines(glyphs, flow);
        const bool fitsHeight = block.lines.size() <= 1 || block.height <= height + kTolerance;
        if ((fitsHeight && block.width <= width + kTolerance && !block.splitsWord) || flow.scale <= minScale)
            return block;
    }
}

}  // namespace engine
