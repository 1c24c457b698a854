/*
 * Caches rasterised glyphs on a texture page, which it fills from left to right in shelves as high
 * as their tallest glyph. A glyph that is not known yet is rasterised, written to the page and
 * remembered under its face, index, size and spread. When a page has no room left, a new one
 * starts and the remembered entries go with the old.
 */
#include "engine/ui/text/glyph_atlas.h"

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kStepsPerPixel = 4;
constexpr float kLargestSpread = 64;
/// Each entry includes this much empty margin, so that filtering fades its edge out instead of cutting it.
constexpr int kMargin = 1;

}  // namespace

const GlyphAtlas::Entry& GlyphAtlas::Find(FontLibrary& fonts, GlyphId glyph, float pixelSize, float spread) {
    const float size = std::round(std::clamp(pixelSize, 1.0f, kLargestGlyph) * kStepsPerPixel);
    const float growth = std::round(std::clamp(spread, 0.0f, kLargestSpread) * kStepsPerPixel);
    // Sizes are in quarter pixels, so 20.1 and 20 share an entry. The clamps keep size within 1024
    // and growth within 256, so each fits its 16 bits.
    const uint64_t key = uint64_t{glyph.face} << 48 | uint64_t{glyph.index} << 32 | static_cast<uint64_t>(size) << 16 |
                         static_cast<uint64_t>(growth);
    if (const auto found = entries_.find(key); found != entries_.end()) return found->second;
    Entry entry = Add(fonts.Rasterise(glyph, size / kStepsPerPixel, growth / kStepsPerPixel));
    // Stored only after `Add`, which may clear the map to start a page.
    return entries_[key] = std::move(entry);
}

GlyphAtlas::Entry GlyphAtlas::Add(const GlyphBitmap& bitmap) {
    // A glyph without pixels, such as a space, gets an entry without a page and takes no room.
    if (bitmap.coverage.empty()) return {};
    const int width = bitmap.width + 2 * kMargin;
    const int height = bitmap.height + 2 * kMargin;
    if (shelfX_ + width > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    if (!page_ || shelfY_ + height > kPageSize) {
        page_ = std::make_shared<Texture>(kPageSize, kPageSize, Texture::Format::Alpha);
        entries_.clear();
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    page_->Write(shelfX_ + kMargin, shelfY_ + kMargin, bitmap.width, bitmap.height, bitmap.coverage);
    Entry entry{page_, shelfX_, shelfY_, width, height, bitmap.left - kMargin, bitmap.top + kMargin};
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return entry;
}

}  // namespace engine
