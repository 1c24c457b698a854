/*
 * Turns laid-out lines of shaped glyphs into textured quads. The constructor works out one pen
 * position for each glyph that has ink, and both kinds of painting walk that same list, so a
 * silhouette and a face from one painter line up. The list points into the caller's glyphs, which
 * must outlive the painter.
 */
#include "engine/ui/text/text_painter.h"

#include "engine/scene/application.h"
#include "engine/ui/painter.h"
#include "engine/ui/text/glyph_atlas.h"

namespace engine {
namespace {

// In ems.
constexpr float kCapitalHeight = 0.8f;
constexpr float kItalicSlant = 0.2f;

}  // namespace

TextPainter::TextPainter(Painter& painter, std::span<const ShapedGlyph> glyphs, const TextBlock& block, Alignment align,
                         float pixelsPerUnit)
    : painter_(painter), scale_(block.scale), pixelsPerUnit_(pixelsPerUnit) {
    const Vec2 shares = AlignedPoint(align);
    const Vec2 anchor = PointIn(painter.Area(), shares);
    const Vec2 origin = painter.PixelOrigin();
    // Y runs upwards here. A block 40 high with a share of 0.5 starts 20 above the anchor, and
    // with a share of 1 it hangs from the anchor itself.
    const float top = anchor.y + block.height * (1 - shares.y);
    placed_.reserve(glyphs.size());
    for (const TextLine& line : block.lines) {
        Vec2 pen{anchor.x - line.width * shares.x, top - line.baseline};
        for (const ShapedGlyph& glyph : glyphs.subspan(line.begin, line.end - line.begin)) {
            // Spaces and control characters get no quad but still move the pen. Only the stored
            // position is snapped; the pen keeps its fractions, so rounding errors do not add up
            // along a line.
            if (glyph.code > ' ')
                placed_.push_back({&glyph, origin + Snap(pen + Vec2{glyph.offsetX, glyph.offsetY} * scale_)});
            pen.x += glyph.advance * scale_;
        }
    }
}

void TextPainter::PaintSilhouette(Color color, float spread, Vec2 offset) {
    for (const PlacedGlyph& placed : placed_) PaintGlyph(placed, spread, Snap(offset), color, color);
}

void TextPainter::PaintFace(Color color, Color gradient) {
    for (const PlacedGlyph& placed : placed_) {
        const auto tagged = placed.glyph->style.color;
        // The tag's low byte is its alpha and the rest its colour. The alpha is multiplied by that
        // of `color`, so tagged glyphs fade with the text.
        const Color own = tagged ? Color::Hex(*tagged >> 8, static_cast<float>(*tagged & 255) / 255 * color.a) : color;
        PaintGlyph(placed, 0, {}, own, own * gradient);
    }
}

void TextPainter::PaintGlyph(const PlacedGlyph& placed, float spread, Vec2 offset, Color top, Color bottom) {
    const TextStyle& style = placed.glyph->style;
    const float em = style.size * scale_;
    // Atlas pixels per unit, capped so that `em * density` stays within the largest glyph; bigger
    // text is stretched from that size.
    const float density = std::min(pixelsPerUnit_, GlyphAtlas::kLargestGlyph / em);
    if (style.bold) spread += kBoldSpread * em;
    const GlyphAtlas::Entry& entry = App().Service<GlyphAtlas>().Find(App().Service<FontLibrary>(), placed.glyph->id,
                                                                      em * density, spread * density);
    if (!entry.page) return;

    const auto corner = [&](int x, int y) {
        Vec2 local = Vec2{static_cast<float>(entry.left + x), static_cast<float>(entry.top - y)} / density;
        // The slant leans about the baseline: a corner 10 above it moves 2 to the right, and one
        // below it moves left.
        if (style.italic) local.x += local.y * kItalicSlant;
        const Vec2 texel{static_cast<float>(entry.x + x), static_cast<float>(entry.y + y)};
        // The gradient follows the height above the baseline, not the quad: `bottom` up to the
        // baseline, an even mix at 0.4 em, `top` from 0.8 em.
        return Painter::Corner{placed.pen + offset + local, texel / GlyphAtlas::kPageSize,
                               Lerp(bottom, top, Clamp01(local.y / (kCapitalHeight * em)))};
    };
    painter_.Use(entry.page);
    painter_.AddQuad(
        {corner(0, 0), corner(entry.width, 0), corner(entry.width, entry.height), corner(0, entry.height)});
}

Vec2 TextPainter::Snap(Vec2 distance) const {
    // At 2 pixels per unit, 3.3 becomes 6.6 pixels, rounds to 7 and returns as 3.5.
    return Vec2{std::round(distance.x * pixelsPerUnit_), std::round(distance.y * pixelsPerUnit_)} / pixelsPerUnit_;
}

}  // namespace engine
