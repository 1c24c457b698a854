/*
 * Turns quads given in a canvas item's own space into tinted, clipped quads of the draw list.
 * Painting an item stores its state and rectangle, tests whether it can be seen, sets the clip,
 * and then lets the item call back with textures and quads. The coordinate helpers read what was
 * stored, so they need an item to have been handed over first. Particles bypass that stored item.
 */
#include "engine/ui/painter.h"

#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/ui/placement.h"

namespace engine {
namespace {

/// Long enough that the pixel scale measured over it is exact.
constexpr float kProbe = 64;
/// In screen pixels: how far outside its rectangle an item may still draw.
constexpr float kOverhang = 64;
/// Pictures are made in steps of a factor of two in area, so one may cover up to twice the target.
constexpr float kPicturePixelsPerTargetPixel = 2;

// Negative insets make the shrinking grow the area. With a clip starting at x = 100, an item
// ending at 30 grows to 94 and is skipped, while one ending at 40 reaches 104 and is painted.
bool IsFarOutside(Rect area, Rect clip) {
    const Insets grow{{-kOverhang, -kOverhang}, {-kOverhang, -kOverhang}};
    const Rect common = Overlap(grow.Shrink(area), clip);
    return common.width <= 0 || common.height <= 0;
}

}  // namespace

void Painter::Paint(CanvasItem& item, const CanvasState& state) {
    state_ = &state;
    rect_ = &item.GetRect();
    area_ = rect_->LocalRect();
    if (state.tint.a <= 0 || (state.clip && IsFarOutside(rect_->ScreenRect(state.camera), *state.clip))) return;
    if (IsNearerThanTheNearPlane()) return;
    Clip(state.clip);
    item.Paint(*this);
}

void Painter::Paint(ParticleSystem& particles, const CanvasState& state) {
    const std::span<DrawVertex> quads = particles.Quads(list_);
    if (quads.empty()) return;
    for (DrawVertex& vertex : quads) {
        vertex.position = vertex.position * state.zoom + state.shift;
        if (!list_.ViewCamera()) vertex.position.z = 0;
        vertex.color = vertex.color * state.tint;
    }
    Clip(state.clip);
    list_.AddQuads(particles.Style(draw_), quads);
}

void Painter::Clip(const std::optional<Rect>& screenRect) {
    // The draw state outlives the item, so without this reset an unclipped item would inherit the
    // previous clip.
    draw_.clip.reset();
    if (!screenRect) return;
    // The draw list works in target pixels: at twice the view's resolution, x = 100 becomes 200.
    draw_.clip = Rect::FromCorners(Scale(screenRect->Min(), TargetScale()), Scale(screenRect->Max(), TargetScale()));
}

float Painter::PixelsPerUnit() const {
    const Vec2 origin = ToPixels({});
    // The longer axis decides, so a picture stretched one way still gets enough pixels: 64 units
    // covering 96 pixels give 1.5.
    return std::max(Distance(ToPixels({kProbe, 0}), origin), Distance(ToPixels({0, kProbe}), origin)) / kProbe;
}

float Painter::MostPicturePixels() const {
    return list_.TargetSize().x * list_.TargetSize().y * kPicturePixelsPerTargetPixel;
}

/// Such an item is cut away whole, and its pixel scale is meaningless. It is given room to overhang its rectangle.
bool Painter::IsNearerThanTheNearPlane() const {
    const Camera* camera = list_.ViewCamera();
    if (!camera) return false;
    // An area from 0 to 100 is tested from -100 to 200, and one corner at or beyond the near plane
    // keeps the item.
    const Vec2 low = area_.Min() - area_.Size();
    const Vec2 high = area_.Max() + area_.Size();
    for (const Vec2 corner : {low, high, Vec2{low.x, high.y}, Vec2{high.x, low.y}}) {
        if (camera->WorldToViewportPoint(ToWorld(corner)).z >= camera->nearClip) return false;
    }
    return true;
}

Vec2 Painter::PixelOrigin() const {
    const Vec2 origin = ToPixels({});
    const Vec2 across = (ToPixels({kProbe, 0}) - origin) / kProbe;
    if (across.x <= 0 || std::abs(across.y) > 1e-3f) return {};
    // An origin at pixel 10.3, with 2 pixels to the unit, rounds to 10 and gives -0.3 / 2 = -0.15
    // units.
    return (Vec2{std::round(origin.x), std::round(origin.y)} - origin) / PixelsPerUnit();
}

void Painter::Use(const std::shared_ptr<const Texture>& texture, Blend blend) {
    if (draw_.texture != texture) draw_.texture = texture;
    draw_.blend = blend;
}

void Painter::AddQuad(const std::array<Corner, 4>& corners) {
    std::array<DrawVertex, 4> vertices;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices[i] = {ToWorld(corners[i].position), corners[i].uv, corners[i].color * state_->tint};
    }
    list_.AddQuads(draw_, vertices);
}

Vec3 Painter::ToWorld(Vec2 local) const {
    return rect_->TransformPoint(ToVec3(local)) * state_->zoom + state_->shift;
}

Vec2 Painter::ToPixels(Vec2 local) const {
    const Camera* camera = list_.ViewCamera();
    const Vec3 world = ToWorld(local);
    return Scale((camera ? camera->WorldToScreenPoint(world) : world).XY(), TargetScale());
}

Vec2 Painter::TargetScale() const {
    const Vec2 view = list_.ViewCamera() ? list_.ViewCamera()->PixelSize() : App().ScreenSize();
    return {list_.TargetSize().x / view.x, list_.TargetSize().y / view.y};
}

}  // namespace engine
