/*
 * Reduces an object's transform to a centre and two half-extents, and hands them to the draw list
 * as one sprite.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_world.h"
#include "engine/scene/object.h"

namespace engine {

REGISTER_TYPE(SpriteRenderer, Drawable)

void SpriteRenderer::Submit(DrawList& list) {
    const Mat4& transform = GetTransform()->LocalToWorld();
    const Vec3 center = transform.Translation();
    Vec3 right = transform.TransformVector(Vec3::Right() * (size.x / 2));
    Vec3 up = transform.TransformVector((facing == SpriteFacing::Ground ? Vec3::Forward() : Vec3::Up()) * (size.y / 2));
    // The view's axes replace the object's directions but keep their lengths, so scale still
    // counts and rotation does not. A width of 2 under a scale of 3 stays 3 to each side.
    if (facing == SpriteFacing::Camera) {
        right = list.Right() * right.Length();
        up = list.Up() * up.Length();
    }
    const DrawState state{.texture = texture ? texture : RenderWorld::Get().SoftDisc(),
                          .blend = blend,
                          .order = sortingOrder,
                          .distance = list.DistanceTo(center)};
    list.AddSprite(state, center, right, up, color);
}

}  // namespace engine
