/*
 * Puts meshes and their planar shadows on the draw list. A renderer submits itself unless an
 * active batch stands in for it. A `ShadowRenderer` instead walks the tree under its parent and
 * submits the shadows of the solid meshes there, on its own plane.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/static_batch.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

// Checking each object's own switch is enough, since an inactive one cuts off its whole subtree.
// `castShadow` is not consulted, so a renderer that sets it below a `ShadowRenderer` has its
// shadow submitted twice. Batched renderers are included too.
void AddShadows(DrawList& list, const Transform& node, float planeHeight) {
    const Ref<Object> object = node.GetObject();
    if (!object->IsActiveSelf()) return;
    for (const auto& component : object->Components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (renderer && renderer->IsEnabled() && renderer->material.IsSolid()) {
            renderer->SubmitShadow(list, planeHeight);
        }
    }
    for (const Transform* child : node.Children()) AddShadows(list, *child, planeHeight);
}

}  // namespace

REGISTER_TYPE(MeshRenderer, Drawable)
REGISTER_TYPE(ShadowRenderer, MeshRenderer)

void MeshRenderer::Submit(DrawList& list) {
    // Returns before the shadow as well, so a batched renderer submits neither.
    if (IsBatched()) return;
    list.AddMesh(GetMesh(), GetTransform()->LocalToWorld(), material);
    if (castShadow) SubmitShadow(list, material.planeHeight);
}

void MeshRenderer::SubmitCoat(DrawList& list, const Material& coat) const {
    list.AddMesh(GetMesh(), GetTransform()->LocalToWorld(), coat);
}

void MeshRenderer::SubmitShadow(DrawList& list, float planeHeight) const {
    list.AddShadow(GetMesh(), GetTransform()->LocalToWorld(), planeHeight);
}

// Switching the batch off makes the renderer draw itself again.
bool MeshRenderer::IsBatched() const {
    return batch_ && batch_->IsActiveAndEnabled();
}

// Transforms each vertex instead of the corners of a local box, which keeps the box tight under
// rotation but costs time in proportion to the mesh.
Bounds MeshRenderer::WorldBounds() const {
    const Mat4& transform = GetTransform()->LocalToWorld();
    const Mesh* shown = GetMesh().get();
    if (!shown || shown->vertices.empty()) return {transform.Translation(), transform.Translation()};

    const Vec3 first = transform.TransformPoint(shown->vertices.front().position);
    Bounds bounds{first, first};
    for (const MeshVertex& vertex : shown->vertices) bounds.Include(transform.TransformPoint(vertex.position));
    return bounds;
}

void ShadowRenderer::Submit(DrawList& list) {
    // An object without a parent casts nothing.
    if (const Ref<Transform> parent = GetTransform()->Parent()) AddShadows(list, *parent, material.planeHeight);
}

}  // namespace engine
