#pragma once

#include "engine/ui/text/font_library.h"

#include <unordered_map>

namespace engine {

class Texture;

/// Glyphs rasterised at the very size they are shown, kept on a texture. A full page is simply replaced by an empty
/// one; whatever is still being drawn from the old page keeps it alive.
class GlyphAtlas {
public:
    /// Pixels. `left` and `top` lead from the pen to the corner at (`x`, `y`) of the page, y up.
    struct Entry {
        std::shared_ptr<const Texture> page;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
    };

    static constexpr int kPageSize = 2048;
    static constexpr float kLargestGlyph = 256;

    /// The entry holds until the next call. `spread` grows the glyph on every side, for outlines.
    const Entry& Find(FontLibrary& fonts, GlyphId glyph, float pixelSize, float spread);

private:
    Entry Add(const GlyphBitmap& bitmap);

    std::shared_ptr<Texture> page_;
    std::unordered_map<uint64_t, Entry> entries_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace engine
