#pragma once

#include "engine/render/draw_list.h"
#include "engine/ui/canvas_item.h"

namespace engine {

class ParticleSystem;

/// Hands the quads of a canvas's items, given in each item's own space, to the renderer.
class Painter {
public:
    struct Corner {
        Vec2 position;
        Vec2 uv;
        Color color;
    };

    Painter(DrawList& list, DrawState base) : list_(list), draw_(std::move(base)) {}

    /// Has the item paint itself, unless it can't be seen.
    void Paint(CanvasItem& item, const CanvasState& state);
    void Paint(ParticleSystem& particles, const CanvasState& state);

    /// The item's rectangle.
    Rect Area() const { return area_; }
    /// How many pixels of the target one of the item's units covers.
    float PixelsPerUnit() const;
    /// The most pixels worth rasterising a picture at: a level beyond the target's own size.
    float MostPicturePixels() const;
    /// The point nearest to the item's origin that lies on a corner of a pixel; the origin when the item is turned.
    Vec2 PixelOrigin() const;

    void Use(const std::shared_ptr<const Texture>& texture, Blend blend = Blend::Alpha);
    void AddQuad(const std::array<Corner, 4>& corners);

private:
    void Clip(const std::optional<Rect>& screenRect);
    bool IsNearerThanTheNearPlane() const;
    Vec3 ToWorld(Vec2 local) const;
    Vec2 ToPixels(Vec2 local) const;
    Vec2 TargetScale() const;

    DrawList& list_;
    DrawState draw_;
    const CanvasState* state_ = nullptr;
    const RectTransform* rect_ = nullptr;
    Rect area_;
};

}  // namespace engine
