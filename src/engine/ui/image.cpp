/*
 * Turns images into textured, tinted quads for the painter. Both Paint methods choose a texture
 * with Use, build quads whose corners are fractions of an area, and pass them to AddGraphic. That
 * maps them into the real rectangle and adds the shadow copy before the picture, so that the
 * picture lies on top.
 */
#include "engine/ui/image.h"

#include "engine/ui/painter.h"
#include "engine/ui/picture/picture_quads.h"
#include "engine/ui/placement.h"

namespace engine {
namespace {

// The smaller ratio wins: a 50 by 100 shape in a 200 by 100 area is scaled by min(4, 1) = 1 and
// leaves 75 free on either side. Neither side of the shape may be zero.
Rect FitInside(Rect area, Vec2 shape) {
    const Vec2 size = shape * std::min(area.width / shape.x, area.height / shape.y);
    return Rect::FromCorners(area.Center() - size / 2, area.Center() + size / 2);
}

void AddQuads(Painter& painter, const std::vector<PictureQuad>& quads, Rect area, Vec2 offset, Color top,
              Color bottom) {
    for (const PictureQuad& quad : quads) {
        std::array<Painter::Corner, 4> corners;
        std::ranges::transform(quad, corners.begin(), [&](const PictureCorner& corner) {
            // The sample's y is flipped for the painter: 0.25 becomes 0.75. The colour depends on
            // the height within `area`, so halfway up is an even mix.
            return Painter::Corner{PointIn(area, corner.place) + offset,
                                   {corner.sample.x, 1 - corner.sample.y},
                                   Lerp(bottom, top, corner.place.y)};
        });
        painter.AddQuad(corners);
    }
}

void AddGraphic(Painter& painter, const Graphic& graphic, const std::vector<PictureQuad>& quads, Rect area) {
    if (graphic.shadow != Vec2{}) {
        // The shadow fades with its graphic: alpha 0.6 under a colour of alpha 0.5 gives 0.3.
        const Color shade = graphic.shadowColor.WithAlpha(graphic.shadowColor.a * graphic.color.a);
        AddQuads(painter, quads, area, graphic.shadow, shade, shade);
    }
    AddQuads(painter, quads, area, {}, graphic.color, graphic.color * graphic.gradient);
}

}  // namespace

REGISTER_TYPE(Image, Graphic)
REGISTER_TYPE(RawImage, Graphic)

void Image::SetNativeSize() {
    if (sprite) GetRect().SetSize(sprite->Size());
}

void Image::Paint(Painter& painter) {
    Rect area = painter.Area();
    if ((!sprite && preserveAspect) || color.a <= 0 || area.width <= 0 || area.height <= 0) return;
    const Blend blend = additive ? Blend::Additive : Blend::Alpha;
    std::vector<PictureQuad> quads;
    if (!sprite) {
        painter.Use(nullptr, blend);
        quads = FilledQuads(fillMethod, fillAmount);
    } else if (Picture& picture = sprite->GetPicture(); picture.IsSliced() && !IsRound(fillMethod)) {
        // The area is cut down before it is sliced, so a partly filled picture is a smaller one
        // with its borders intact, not a cropped one.
        area = FilledPart(area, fillMethod, fillAmount);
        painter.Use(picture.TextureAt(painter.PixelsPerUnit() * borderScale, painter.MostPicturePixels()), blend);
        quads = SlicedQuads(picture, area.Size(), borderScale, !hollow);
    } else {
        if (preserveAspect) area = FitInside(area, sprite->Size());
        // One scale has to serve both directions: a 100 by 100 picture over 400 by 100 gives
        // sqrt(4) = 2.
        const float stretch = std::sqrt(area.width * area.height / (picture.Width() * picture.Height()));
        painter.Use(picture.TextureAt(painter.PixelsPerUnit() * stretch, painter.MostPicturePixels()), blend);
        quads = FilledQuads(fillMethod, fillAmount);
    }
    AddGraphic(painter, *this, quads, area);
}

void RawImage::Paint(Painter& painter) {
    if (!texture) return;
    painter.Use(texture);
    std::vector<PictureQuad> quads = FilledQuads(FillMethod::Left, 1);
    for (PictureCorner& corner : quads.front()) corner.sample = PointIn(uvRect, corner.sample);
    AddGraphic(painter, *this, quads, painter.Area());
}

}  // namespace engine
