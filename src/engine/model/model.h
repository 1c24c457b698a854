#pragma once

#include <memory>
#include <vector>

#include "engine/content/asset.h"
#include "engine/model/skeleton.h"

namespace engine {

struct Mesh;
struct Shape;

/// A figure, a prop or a whole stretch of scenery, described as a tree of simple solids (docs/models.md).
/// Its triangles are made when they are first asked for, so a game that is not drawn never pays for them.
class Model : public Asset {
public:
    /// What one bone carries, in the model's space at rest.
    struct Piece {
        int bone = 0;
        bool seeThrough = false;
        std::shared_ptr<const Mesh> mesh;
    };

    Model();
    ~Model() override;

    void ReadFrom(const Value& value, ReadContext& context);

    const Shape& Root() const { return *root_; }
    const Skeleton& GetSkeleton() const { return skeleton_; }
    /// The `DrawCache` owns them: copy a mesh's pointer to keep it beyond this frame.
    const std::vector<Piece>& Pieces() const;
    /// All the pieces as one mesh.
    const std::shared_ptr<const Mesh>& RestMesh() const;
    /// Whether `RestMesh` shows all there is to show: no bones to move and nothing to see through.
    bool IsRigidAndSolid() const { return isRigidAndSolid_; }

private:
    struct Meshes;

    Meshes& GetMeshes() const;

    std::unique_ptr<Shape> root_;
    Skeleton skeleton_;
    bool isRigidAndSolid_ = true;
    mutable std::weak_ptr<Meshes> meshes_;
};

}  // namespace engine
