/*
 * Reads a model's shape tree and turns it into meshes on demand. `ReadFrom` keeps the tree and the
 * skeleton, `GetMeshes` builds one mesh for each pair of bone and transparency in use, and
 * `RestMesh` joins them. The model itself holds the meshes only weakly, so they are built again
 * once nothing else keeps them.
 */
#include "engine/model/model.h"

#include <algorithm>

#include "engine/model/assembly.h"
#include "engine/model/shape.h"
#include "engine/render/draw_cache.h"
#include "engine/render/mesh.h"
#include "engine/render/screen.h"

namespace engine {

REGISTER_TYPE(Model, Asset)

struct Model::Meshes {
    std::shared_ptr<const Mesh> Adopt(Mesh mesh) {
        // Measured before the move, which takes the buffers away.
        bytes += mesh.vertices.capacity() * sizeof(MeshVertex) + mesh.indices.capacity() * sizeof(std::uint32_t);
        return std::make_shared<Mesh>(std::move(mesh));
    }

    std::vector<Piece> pieces;
    std::shared_ptr<const Mesh> rest;
    std::size_t bytes = 0;
    float scatterShare = 1.0f;
};

Model::Model() : root_(std::make_unique<Shape>()) {}
Model::~Model() = default;

void Model::ReadFrom(const Value& value, ReadContext& context) {
    Read(value, *root_, context);
    // Flattening the tree here makes an unknown colour or bone fail on reading, not at the first
    // draw.
    Assembly assembly = Assembly::Of(*root_);
    skeleton_ = std::move(assembly.skeleton);
    isRigidAndSolid_ = std::ranges::all_of(
        assembly.solids, [](const PlacedSolid& solid) { return solid.bone == 0 && !solid.paint.IsSeeThrough(); });
}

Model::Meshes& Model::GetMeshes() const {
    const float scatterShare = Screen::Get().ScatterShare();
    std::shared_ptr<Meshes> meshes = meshes_.lock();
    // The share of scattered copies is baked into the meshes, so a change of it rebuilds them.
    if (!meshes || meshes->scatterShare != scatterShare) {
        meshes_ = meshes = std::make_shared<Meshes>();
        meshes->scatterShare = scatterShare;
        std::map<std::pair<int, bool>, Mesh> parts;
        for (const PlacedSolid& solid : Assembly::Of(*root_, scatterShare).solids)
            solid.AddTo(parts[{solid.bone, solid.paint.IsSeeThrough()}]);
        for (auto& [key, mesh] : parts)
            meshes->pieces.push_back({key.first, key.second, meshes->Adopt(std::move(mesh))});
    }
    // The size is passed on at each call, since `RestMesh` may have added to it after the last
    // one.
    DrawCache::Get().Keep(meshes, meshes->bytes);
    return *meshes;
}

const std::vector<Model::Piece>& Model::Pieces() const {
    return GetMeshes().pieces;
}

const std::shared_ptr<const Mesh>& Model::RestMesh() const {
    Meshes& meshes = GetMeshes();
    // A single piece already is the whole model, so its mesh is shared.
    if (meshes.pieces.size() == 1) return meshes.pieces[0].mesh;
    if (!meshes.rest) {
        Mesh whole;
        for (const Piece& piece : meshes.pieces) whole.Append(*piece.mesh, Mat4{});
        meshes.rest = meshes.Adopt(std::move(whole));
    }
    return meshes.rest;
}

}  // namespace engine
