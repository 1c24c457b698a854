/*
 * Gives battle code its own random stream for cosmetics, finds the meshes of a figure, fits
 * effects to them and hands spawned objects back to the pool.
 */
#include "game/battle/visuals.h"

#include "engine/particles/mesh_effect.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/object_pool.h"

namespace game {
namespace {

struct Cosmetics {
    Random random;
};

}  // namespace

Random& CosmeticRandom() {
    return App().Service<Cosmetics>().random;
}

std::vector<Ref<MeshRenderer>> BodyMeshes(Ref<Object> root) {
    auto meshes = root->GetComponentsInChildren<MeshRenderer>(/*includeInactive=*/true);
    std::erase_if(meshes, [](Ref<MeshRenderer> mesh) { return mesh->GetObject()->Tag() == kPlanarShadowTag; });
    return meshes;
}

Ref<MeshEffect> FitToMesh(Ref<Object> effect, Ref<MeshRenderer> mesh) {
    if (!effect) return nullptr;
    effect->GetTransform()->SetParent(mesh->GetTransform(), /*keepWorldPose=*/false);
    const Ref<MeshEffect> skin = effect->GetComponent<MeshEffect>();
    skin->Fit(mesh->GetObject());
    return skin;
}

// The exchange empties the caller's list before the first object is handled, so a second call
// finds nothing. The delay of 0 picks the overload that waits in a routine.
void RecycleSoon(std::vector<Ref<Object>>& spawned) {
    if (App().IsShuttingDown()) return;
    for (const Ref<Object> object : std::exchange(spawned, {})) Recycle(object, 0);
}

}  // namespace game
