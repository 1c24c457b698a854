/*
 * Merges the meshes below an object into chunks, one for each combination of ground cell, material
 * and shadow setting. Members are gathered once, when the component is created, so renderers added
 * later stay outside. Each `Submit` first compares what is shown now with what was merged last; a
 * difference rebuilds all chunks, and then they are drawn with the object's current transform.
 */
#include "engine/render/static_batch.h"

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

/// Each chunk holds the triangles over one square of the ground, so that those out of view can be skipped.
constexpr float kCellWidth = 8.0f;

// A destroyed renderer counts as hidden, so its triangles leave at the next merge.
bool IsShown(Ref<MeshRenderer> renderer) {
    return renderer && renderer->IsActiveAndEnabled();
}

}  // namespace

REGISTER_TYPE(StaticBatch, Drawable)

void StaticBatch::Combine(Ref<Object> root) {
    if (!root->GetComponent<StaticBatch>()) root->AddComponent<StaticBatch>();
}

void StaticBatch::OnCreate() {
    for (const Ref<MeshRenderer> renderer : GetObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        const bool sameLayer = renderer->GetObject()->GetLayer() == GetObject()->GetLayer();
        // A renderer belongs to one batch at most: one that another batch has claimed is left
        // there.
        if (sameLayer && renderer->CanBeBatched() && !renderer->batch_ && !renderer.As<ShadowRenderer>()) {
            renderer->batch_ = this;
            members_.push_back({renderer});
        }
    }
}

void StaticBatch::Submit(DrawList& list) {
    if (IsOutOfDate()) Merge();
    const Mat4& transform = GetTransform()->LocalToWorld();
    for (const Chunk& chunk : chunks_) {
        list.AddMesh(chunk.mesh, transform, chunk.material);
        if (chunk.castShadow) list.AddShadow(chunk.mesh, transform, chunk.material.planeHeight);
    }
}

// Members start as not merged, so the first draw finds any visible one out of date and builds the
// chunks.
bool StaticBatch::IsOutOfDate() const {
    return std::ranges::any_of(members_,
                               [](const Member& member) { return member.merged != IsShown(member.renderer); });
}

void StaticBatch::Merge() {
    chunks_.clear();
    // Vertices are stored relative to the batch's object, so moving that object needs no new
    // merge.
    const Mat4 toLocal = GetTransform()->LocalToWorld().Inverse();
    Mesh placed;
    for (Member& member : members_) {
        member.merged = IsShown(member.renderer);
        if (member.merged && member.renderer->GetMesh()) {
            placed.vertices.clear();
            placed.indices.clear();
            placed.Append(*member.renderer->GetMesh(), toLocal * member.renderer->GetTransform()->LocalToWorld());
            Distribute(placed, *member.renderer);
        }
    }
}

void StaticBatch::Distribute(const Mesh& mesh, const MeshRenderer& renderer) {
    // Remembers the chunk of each cell for this renderer, sparing a search per triangle. The
    // pointers survive growth of `chunks_`, because each mesh is allocated on its own.
    std::map<Cell, Mesh*> targets;
    for (std::size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        // The first corner alone decides the cell, so a triangle may reach past its edge. An x of
        // 17 falls in cell 2 and an x of -3 in cell -1, as flooring rounds downwards.
        const Vec3 place = mesh.vertices[mesh.indices[first]].position / kCellWidth;
        const Cell cell{FloorToInt(place.x), FloorToInt(place.z)};
        Mesh*& target = targets[cell];
        if (!target) target = &ChunkFor(renderer, cell);
        for (std::size_t corner = first; corner < first + 3; ++corner) {
            // The index is taken before the vertex is added, so it names that vertex. Corners are
            // not shared: every triangle brings three.
            target->indices.push_back(target->vertices.size());
            target->vertices.push_back(mesh.vertices[mesh.indices[corner]]);
        }
    }
}

Mesh& StaticBatch::ChunkFor(const MeshRenderer& renderer, Cell cell) {
    for (const Chunk& chunk : chunks_) {
        if (chunk.cell == cell && chunk.castShadow == renderer.castShadow && chunk.material == renderer.material) {
            return *chunk.mesh;
        }
    }
    chunks_.push_back({cell, renderer.material, renderer.castShadow, std::make_shared<Mesh>()});
    return *chunks_.back().mesh;
}

}  // namespace engine
