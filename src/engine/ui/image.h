#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/picture/fill_method.h"
#include "engine/ui/sprite.h"

namespace engine {

class Texture;

/// A tinted sprite; with none, a plain rectangle. A sprite that has borders keeps them as it stretches.
class Image : public Graphic {
public:
    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();
    void Paint(Painter& painter) override;

    Ref<Sprite> sprite;
    /// Below 1, only that share is drawn, starting as `fillMethod` says.
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Left;
    /// With this and no sprite there is no shape, and nothing is drawn.
    bool preserveAspect = false;
    float borderScale = 1;
    /// Leaves out the middle of a sprite with borders.
    bool hollow = false;
    /// Adds light instead of covering.
    bool additive = false;
    FIELDS(sprite, fillAmount, fillMethod, preserveAspect, borderScale, hollow, additive)
};

/// Shows a texture, such as what a camera has drawn; with none, nothing.
class RawImage : public Graphic {
public:
    void Paint(Painter& painter) override;

    std::shared_ptr<const Texture> texture;
    /// The part that is shown, from the bottom left.
    Rect uvRect{0, 0, 1, 1};
    FIELDS(uvRect)
};

}  // namespace engine
