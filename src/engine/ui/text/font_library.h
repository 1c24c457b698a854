#pragma once

#include "engine/ui/text/font.h"
#include "engine/ui/text/rich_text.h"

#include <memory>
#include <span>

namespace engine {

/// How much a bold glyph is grown on every side, in ems.
inline constexpr float kBoldSpread = 0.018f;

struct GlyphId {
    uint16_t face = 0;
    uint16_t index = 0;
};

/// Distances are in the unit of the style's size.
struct ShapedGlyph {
    GlyphId id;
    char32_t code = 0;
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
    TextStyle style;
};

/// Coverage, top row first. `left` and `top` lead from the pen to the first pixel, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

/// The installed type faces. Each is opened when first needed; a missing one throws and names its package.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();

    /// A character that no face has becomes the missing-glyph box.
    std::vector<ShapedGlyph> Shape(Font font, std::span<const StyledCharacter> text);

    /// The glyph at `pixelSize` to the em, grown on every side by `spread` pixels.
    GlyphBitmap Rasterise(GlyphId glyph, float pixelSize, float spread);

private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

}  // namespace engine
