#pragma once

#include <vector>

#include "engine/base/random.h"
#include "game/core/engine.h"

namespace engine {
class MeshEffect;
class MeshRenderer;
}  // namespace engine

// What the things shown in a battle have in common.

namespace game {

/// The tag of a figure's planar shadow.
inline constexpr const char* kPlanarShadowTag = "PlanShadow";

/// For what is only seen or heard, so that it never changes a roll.
Random& CosmeticRandom();

/// The meshes on and under an object, shown or not, without its shadow.
std::vector<Ref<MeshRenderer>> BodyMeshes(Ref<Object> root);
/// Hangs a spawned mesh effect on a mesh. An empty handle is passed through.
Ref<MeshEffect> FitToMesh(Ref<Object> effect, Ref<MeshRenderer> mesh);

/// Empties the list into the pool a frame from now, which is safe while the objects' parent is being put away.
void RecycleSoon(std::vector<Ref<Object>>& spawned);

}  // namespace game
