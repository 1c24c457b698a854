/*
 * Shapes, arranges and draws text, and keeps the results between frames. Shaped() turns the text
 * into glyphs, Arranged() breaks and shrinks them into lines for the present rectangle, and Paint
 * draws those. SetText and SetFontSize drop the cache through Changed(), which also wakes the
 * layouts that measure text. The public fields that shape or arrange the text are compared with
 * the cached values on use.
 */
#include "engine/ui/label.h"

#include "engine/scene/application.h"
#include "engine/ui/layout.h"
#include "engine/ui/painter.h"
#include "engine/ui/text/text_painter.h"

namespace engine {
namespace {

// What the line breaks depend on besides the glyphs. Any further input to ShrinkToFit belongs here
// too, or Arranged() would return a stale block.
struct Arrangement {
    Vec2 box;
    bool wrap = false;
    float minScale = 1;
    float lineSpacing = 1;

    bool operator==(const Arrangement&) const = default;
};

/// While a label grows or shrinks, its glyphs come from a few fixed sizes instead of new ones every frame.
float NextStep(float pixelsPerUnit) {
    // Rounds up to a half power of two: 1.3 becomes 2^0.5, about 1.41, and 1.5 becomes 2.
    return std::exp2(std::ceil(std::log2(pixelsPerUnit) * 2) / 2);
}

}  // namespace

struct Label::Cache {
    Font font;
    bool bold;
    bool richText;
    std::vector<ShapedGlyph> glyphs;
    std::optional<Arrangement> arrangement;
    TextBlock block;
    std::optional<float> lastPixelsPerUnit;
};

REGISTER_TYPE(Label, Graphic)

Label::Label() {
    raycastTarget = false;
}

// Defined here because destroying cache_ needs the complete Cache type.
Label::~Label() = default;

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Label::SetFontSize(float size) {
    if (std::exchange(fontSize_, size) != size) Changed();
}

float Label::PreferredWidth() const {
    return BreakLines(Shaped().glyphs, {}).width;
}

float Label::PreferredHeight() const {
    TextFlow flow{.lineSpacing = lineSpacing};
    if (wrap) flow.width = GetRect().Width();
    return BreakLines(Shaped().glyphs, flow).height;
}

bool Label::Overflows() const {
    const TextBlock& block = Arranged().block;
    const Vec2 box = GetRect().Size();
    // One unit of slack allows for rounding. Height counts only from the second line on, so a
    // single line taller than its box does not overflow.
    return block.width > box.x + 1 || (block.lines.size() > 1 && block.height > box.y + 1);
}

float Label::Measure(std::string_view plainText) const {
    return BreakLines(App().Service<FontLibrary>().Shape(font, ParsePlainText(plainText, fontSize_)), {}).width;
}

void Label::Paint(Painter& painter) {
    const float pixelsPerUnit = painter.PixelsPerUnit();
    // Written as a negation, the last test also turns away NaN.
    if (text_.empty() || color.a <= 0 || !(pixelsPerUnit > 0)) return;
    Cache& cache = Arranged();
    const float before = std::exchange(cache.lastPixelsPerUnit, pixelsPerUnit).value_or(pixelsPerUnit);
    // A fresh cache has no earlier scale, so its first drawing counts as steady and uses the exact
    // size.
    const bool isSteady = std::abs(pixelsPerUnit / before - 1) < 1e-4f;

    TextPainter text(painter, cache.glyphs, cache.block, align, isSteady ? pixelsPerUnit : NextStep(pixelsPerUnit));
    const float spread = outline * cache.block.scale;
    const auto faded = [&](Color solid) { return solid.WithAlpha(solid.a * color.a); };
    if (shadow != Vec2{}) text.PaintSilhouette(faded(shadowColor), spread, shadow);
    if (outline > 0) text.PaintSilhouette(faded(outlineColor), spread, {});
    text.PaintFace(color, gradient);
}

Label::Cache& Label::Shaped() const {
    if (!cache_ || cache_->font != font || cache_->bold != bold || cache_->richText != richText) {
        auto characters = richText ? ParseRichText(text_, fontSize_) : ParsePlainText(text_, fontSize_);
        for (StyledCharacter& character : characters) character.style.bold |= bold;
        cache_.reset(new Cache{font, bold, richText, App().Service<FontLibrary>().Shape(font, characters)});
    }
    return *cache_;
}

Label::Cache& Label::Arranged() const {
    Cache& cache = Shaped();
    // A minimum of 16 at font size 32 allows a scale of 0.5; a minimum above the font size is
    // capped at 1.
    const float minScale = minFontSize > 0 ? std::min(minFontSize / fontSize_, 1.0f) : 1;
    const Arrangement wanted{GetRect().Size(), wrap, minScale, lineSpacing};
    if (cache.arrangement != wanted) {
        TextFlow flow{.lineSpacing = lineSpacing};
        if (wrap) flow.width = wanted.box.x;
        cache.block = ShrinkToFit(cache.glyphs, flow, wanted.box.x, wanted.box.y, minScale);
        cache.arrangement = wanted;
    }
    return cache;
}

void Label::Changed() {
    cache_.reset();
    Layout::InvalidateText(*this);
}

}  // namespace engine
