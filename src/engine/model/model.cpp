#include "engine/model/model.h"

#include <algorithm>

#include "engine/model/assembly.h"
#include "engine/model/shape.h"
#include "engine/render/mesh.h"

namespace engine {

REGISTER_TYPE(Model, Asset)

Model::Model() : root_(std::make_unique<Shape>()) {}
Model::~Model() = default;

void Model::ReadFrom(const Value& value, ReadContext& context) {
    Read(value, *root_, context);
    Assembly assembly = Assembly::Of(*root_);
    skeleton_ = std::move(assembly.skeleton);
    isRigidAndSolid_ = std::ranges::all_of(
        assembly.solids, [](const PlacedSolid& solid) { return solid.bone == 0 && !solid.paint.IsSeeThrough(); });
}

const std::vector<Model::Piece>& Model::Pieces() const {
    if (!pieces_.empty()) return pieces_;
    std::map<std::pair<int, bool>, Mesh> meshes;
    for (const PlacedSolid& solid : Assembly::Of(*root_).solids)
        solid.AddTo(meshes[{solid.bone, solid.paint.IsSeeThrough()}]);
    for (auto& [key, mesh] : meshes)
        pieces_.push_back({key.first, key.second, std::make_shared<Mesh>(std::move(mesh))});
    return pieces_;
}

const std::shared_ptr<const Mesh>& Model::RestMesh() const {
    if (Pieces().size() == 1) return pieces_[0].mesh;
    if (!restMesh_) {
        Mesh whole;
        for (const Piece& piece : pieces_) whole.Append(*piece.mesh, Mat4{});
        restMesh_ = std::make_shared<Mesh>(std::move(whole));
    }
    return restMesh_;
}

}  // namespace engine
