/*
 * Turns styled characters into positioned glyphs with HarfBuzz, and single glyphs into coverage
 * bitmaps with FreeType. `Shape` cuts the text into runs that one face can draw, following the
 * fallback chain of the font, and shapes each run on its own. The face and glyph index it gives
 * out are what `Rasterise` takes later. Both libraries open the same files separately, when a face
 * is first needed, and `Faces` keeps them open for as long as the library lives.
 */
#include "engine/ui/text/font_library.h"

#include "engine/base/error.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// These index `kFaceFiles` and the arrays in `Faces`, so the order here must match the order of
// the files.
enum FaceId : uint16_t { kRounded, kDisplay, kGothic, kSymbols, kFaceCount };

struct FaceFile {
    const char* path;
    const char* package;
};

constexpr FaceFile kFaceFiles[kFaceCount] = {
    {"/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf", "fonts-nanum"},
    {"/usr/share/fonts/truetype/reggae/ReggaeOne-Regular.ttf", "fonts-reggae"},
    {"/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", "fonts-nanum"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"}};

// Faces are tried from first to last, so a face further on serves only what those before it can't
// draw.
constexpr std::array kBodyChain = {kRounded, kGothic, kSymbols, kDisplay};
constexpr std::array kTitleChain = {kDisplay, kRounded, kGothic, kSymbols};

// FreeType takes sizes and stroke widths in 1/64 of a pixel.
constexpr float kSubpixels = 64;

// Makes a deleter type out of a C release function, so that a `Holder` needs no function pointer
// of its own.
template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};
template <class T, auto Release>
using Holder = std::unique_ptr<T, Releaser<Release>>;

bool IsControl(char32_t code) {
    return code < ' ';
}

/// The rounded face maps its rarer characters to empty glyphs, which must fall back like missing ones.
bool Draws(hb_font_t* font, char32_t code) {
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t extents{};
    if (!hb_font_get_nominal_glyph(font, code, &glyph)) return false;
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), code);
    // A space has no outline by nature, so its empty glyph counts as drawn. Without this, spaces
    // would fall through the chain and cut the text into needless runs.
    if (code < 0x80 || category == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR) return true;
    return hb_font_get_glyph_extents(font, glyph, &extents) && extents.width != 0;
}

GlyphBitmap CopyBitmap(const FT_BitmapGlyphRec& glyph) {
    GlyphBitmap result{static_cast<int>(glyph.bitmap.width), static_cast<int>(glyph.bitmap.rows), glyph.left,
                       glyph.top};
    for (int row = 0; row < result.height && result.width > 0; ++row) {
        // FreeType may pad its rows, so the step between them is the pitch, while the copy is
        // packed to exactly the width.
        const uint8_t* source = glyph.bitmap.buffer + row * glyph.bitmap.pitch;
        result.coverage.insert(result.coverage.end(), source, source + result.width);
    }
    return result;
}

[[noreturn]] void ThrowMissing(uint16_t face) {
    throw Error(fmt::format("cannot read the font {}: install {}", kFaceFiles[face].path, kFaceFiles[face].package));
}

}  // namespace

struct FontLibrary::Faces {
    std::array<Holder<hb_font_t, hb_font_destroy>, kFaceCount> shapers;
    Holder<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};
    // Must stay declared before `outlines`. Members are destroyed in reverse order, and FreeType's
    // faces have to be released before their library.
    Holder<FT_LibraryRec_, FT_Done_FreeType> library;
    std::array<Holder<FT_FaceRec, FT_Done_Face>, kFaceCount> outlines;

    hb_font_t* Shaper(uint16_t face) {
        if (!shapers[face]) {
            const Holder<hb_blob_t, hb_blob_destroy> file(hb_blob_create_from_file_or_fail(kFaceFiles[face].path));
            if (!file) ThrowMissing(face);
            // HarfBuzz counts references: the face keeps the blob and the font keeps the face, so
            // both local holders can let go at the end of the block.
            const Holder<hb_face_t, hb_face_destroy> tables(hb_face_create(file.get(), 0));
            shapers[face].reset(hb_font_create(tables.get()));
        }
        return shapers[face].get();
    }

    FT_Face Outlines(uint16_t face) {
        if (FT_Library created = nullptr; !library && FT_Init_FreeType(&created) == 0) library.reset(created);
        if (!outlines[face]) {
            FT_Face opened = nullptr;
            if (FT_New_Face(library.get(), kFaceFiles[face].path, 0, &opened) != 0) ThrowMissing(face);
            outlines[face].reset(opened);
        }
        return outlines[face].get();
    }

    uint16_t FaceFor(Font font, char32_t code) {
        // The display face draws a plus as a star.
        for (const FaceId face : font == Font::Title && code != '+' ? kTitleChain : kBodyChain) {
            // A control character is never drawn, so it takes the first face of the chain without
            // a lookup.
            if (IsControl(code) || Draws(Shaper(face), code)) return face;
        }
        // No face has the character, so shaping with this one yields its glyph 0, the
        // missing-glyph box.
        return kSymbols;
    }

    void ShapeRun(uint16_t face, std::span<const StyledCharacter> run, std::vector<ShapedGlyph>& glyphs) {
        // Ligatures would join characters that a caret or a colour tag has to tell apart.
        constexpr hb_feature_t kNoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u};
        hb_buffer_clear_contents(buffer.get());
        // The index goes in as the cluster, which HarfBuzz carries through shaping. It is the way
        // back from a glyph to its character and style, as glyphs and characters need not match
        // one to one.
        for (unsigned i = 0; i < run.size(); ++i)
            hb_buffer_add(buffer.get(), IsControl(run[i].code) ? ' ' : run[i].code, i);
        // Adding characters singly leaves the content type unset, and the guess below needs it.
        // The guess fills in only what is still unset, so the direction given here stands.
        hb_buffer_set_content_type(buffer.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
        hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(Shaper(face), buffer.get(), &kNoLigatures, 1);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        const auto unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(Shaper(face))));
        for (unsigned i = 0; i < count; ++i) {
            const StyledCharacter& character = run[infos[i].cluster];
            // A new font's scale is its units per em, so positions come in those units. An advance
            // of 500 out of 1000 at size 20 becomes 10.
            const float scale = character.style.size / unitsPerEm;
            // After shaping, `codepoint` holds a glyph index and no longer a character.
            glyphs.push_back({.id = {face, static_cast<uint16_t>(infos[i].codepoint)},
                              .code = character.code,
                              .advance = static_cast<float>(positions[i].x_advance) * scale,
                              .offsetX = static_cast<float>(positions[i].x_offset) * scale,
                              .offsetY = static_cast<float>(positions[i].y_offset) * scale,
                              .style = character.style});
        }
    }
};

FontLibrary::FontLibrary() : faces_(std::make_unique<Faces>()) {}
FontLibrary::~FontLibrary() = default;

std::vector<ShapedGlyph> FontLibrary::Shape(Font font, std::span<const StyledCharacter> text) {
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(text.size());
    while (!text.empty()) {
        const uint16_t face = faces_->FaceFor(font, text[0].code);
        size_t length = 1;
        // A control character ends its run, so nothing is shaped across a line break: "A\nB" in
        // one face becomes "A\n" and "B".
        while (length < text.size() && !IsControl(text[length - 1].code) &&
               faces_->FaceFor(font, text[length].code) == face) {
            ++length;
        }
        faces_->ShapeRun(face, text.first(length), glyphs);
        text = text.subspan(length);
    }
    for (ShapedGlyph& glyph : glyphs) {
        // What stands in for the heavy display face has to match its weight.
        glyph.style.bold |= font == Font::Title && glyph.id.face != kDisplay;
        // Makes room for the grown outline, 0.36 at size 20. Glyphs without an advance, such as
        // combining marks, must keep it at zero to stay on their base.
        if (glyph.style.bold && glyph.advance > 0) glyph.advance += kBoldSpread * glyph.style.size;
    }
    return glyphs;
}

GlyphBitmap FontLibrary::Rasterise(GlyphId glyph, float pixelSize, float spread) {
    const FT_Face face = faces_->Outlines(glyph.face);
    FT_Glyph image = nullptr;
    // At 72 dots per inch a point is a pixel, so the size is in pixels: 20.25 is passed as 1296.
    // Embedded bitmaps are refused because the stroker needs an outline.
    if (FT_Set_Char_Size(face, 0, std::lround(pixelSize * kSubpixels), 72, 72) != 0 ||
        FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face->glyph, &image) != 0) {
        return {};
    }
    if (FT_Stroker stroker = nullptr; spread > 0 && FT_Stroker_New(faces_->library.get(), &stroker) == 0) {
        FT_Stroker_Set(stroker, std::lround(spread * kSubpixels), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        // Replaces the glyph by its outer border at the distance of the stroker's radius, which
        // gives the whole shape grown by `spread`.
        FT_Glyph_StrokeBorder(&image, stroker, /*inside=*/false, /*destroy=*/true);
        FT_Stroker_Done(stroker);
    }
    const bool rendered = FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, /*destroy=*/true) == 0;
    // Takes ownership only now because the calls above may replace `image`. If rendering fails it
    // is still the outline, which is released just the same.
    const Holder<FT_GlyphRec, FT_Done_Glyph> owner(image);
    return rendered ? CopyBitmap(*reinterpret_cast<FT_BitmapGlyph>(image)) : GlyphBitmap{};
}

}  // namespace engine
