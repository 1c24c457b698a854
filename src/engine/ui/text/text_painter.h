#pragma once

#include "engine/ui/placement.h"
#include "engine/ui/text/text_layout.h"

namespace engine {

class Painter;

/// Draws a block of text within the painter's area, with glyphs made for `pixelsPerUnit` and set on whole pixels.
class TextPainter {
public:
    TextPainter(Painter& painter, std::span<const ShapedGlyph> glyphs, const TextBlock& block, Alignment align,
                float pixelsPerUnit);

    /// In one colour whatever the tags say, grown by `spread`: an outline or a shadow.
    void PaintSilhouette(Color color, float spread, Vec2 offset);
    void PaintFace(Color color, Color gradient);

private:
    struct PlacedGlyph {
        const ShapedGlyph* glyph;
        Vec2 pen;
    };

    void PaintGlyph(const PlacedGlyph& placed, float spread, Vec2 offset, Color top, Color bottom);
    Vec2 Snap(Vec2 distance) const;

    Painter& painter_;
    float scale_;
    float pixelsPerUnit_;
    std::vector<PlacedGlyph> placed_;
};

}  // namespace engine
