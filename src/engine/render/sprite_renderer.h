#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/drawable.h"

#include <memory>

namespace engine {

/// A sprite lies in its object's x-y plane, in its x-z plane (blob shadows, pools of light), or faces the camera.
ENUM(SpriteFacing, Object, Ground, Camera)

/// A flat, unlit picture in the world. With no texture it is a soft disc, which makes a halo or a blob shadow.
class SpriteRenderer : public Drawable {
public:
    void Submit(DrawList& list) override;

    std::shared_ptr<const Texture> texture;
    Vec2 size{1.0f, 1.0f};
    Color color;
    Blend blend = Blend::Alpha;
    SpriteFacing facing = SpriteFacing::Object;
    int sortingOrder = 0;
    FIELDS(size, color, blend, facing, sortingOrder)
};

}  // namespace engine
