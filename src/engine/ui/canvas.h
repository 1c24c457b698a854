#pragma once

#include "engine/render/drawable.h"
#include "engine/ui/fwd.h"

namespace engine {

/// Sizes a screen canvas so that its units are those of the reference resolution.
class CanvasScaler : public Component {
public:
    /// Pixels to the unit.
    float ScaleFor(Vec2 screen) const;

    Vec2 referenceResolution{1920, 1080};
    /// 0 matches the width, 1 the height. With none, the whole reference area is on the screen whatever its shape.
    std::optional<float> matchWidthOrHeight;
    FIELDS(referenceResolution, matchWidthOrHeight)
};

/// Draws the graphics under it, parents first and siblings in order, and offers them to the pointer.
/// A canvas under another keeps its own rectangle and `sortOrder`, and takes the rest from the outermost one.
class Canvas : public Drawable {
public:
    /// In `Overlay` mode world units are screen pixels. `Camera` keeps it in front of `camera`; with none it is an
    /// overlay.
    NESTED_ENUM(Mode, Overlay, Camera, World)

    /// The outermost canvas: this one unless it is nested.
    const Canvas& Root() const;
    /// What it is seen through; null for an overlay.
    const Camera* ViewCamera() const;
    /// Whether it is drawn after, and so takes the pointer before, the other.
    bool IsInFrontOf(const Canvas& other) const;
    /// Fits an outermost screen canvas to the screen now; this also happens every frame.
    void Fit();

    bool IsShownBy(const Camera* view) const override;
    void Submit(DrawList& list) override;
    void Validate() override;

    Mode mode = Mode::Overlay;
    /// In `World` mode, the camera that the pointer looks through: by default the main one.
    Ref<Camera> camera;
    float planeDistance = 10;
    /// Higher is in front. Among equals, the canvas enabled last is.
    int sortOrder = 0;
    FIELDS(mode, camera, planeDistance, sortOrder)

private:
    struct Fitting {
        Vec2 size;
        Vec3 position;
        Quat rotation;
        float scale = 0;

        bool operator==(const Fitting&) const = default;
    };

    void OnEnable() override;
    void OnDisable() override;
    int EnableRank() const;

    Ref<CanvasScaler> scaler_;
    Fitting fitting_;
    Vec3 fittedPosition_;
    std::int64_t enableTicket_ = 0;
};

}  // namespace engine
