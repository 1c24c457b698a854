#pragma once

#include "engine/render/mesh_renderer.h"

#include <vector>

namespace engine {

/// Draws the solid meshes on and under its object as a few merged ones. They must not move against that object or
/// change their materials, but may be hidden, shown or destroyed. Nothing is merged until something is drawn.
class StaticBatch : public Drawable {
public:
    /// Does nothing to an object that is batched already.
    static void Combine(Ref<Object> root);

    void Submit(DrawList& list) override;

private:
    using Cell = std::pair<int, int>;
    struct Member {
        Ref<MeshRenderer> renderer;
        bool merged = false;
    };
    struct Chunk {
        Cell cell;
        Material material;
        bool castShadow;
        std::shared_ptr<Mesh> mesh;
    };

    void OnCreate() override;
    bool IsOutOfDate() const;
    void Merge();
    void Distribute(const Mesh& mesh, const MeshRenderer& renderer);
    Mesh& ChunkFor(const MeshRenderer& renderer, Cell cell);

    std::vector<Member> members_;
    std::vector<Chunk> chunks_;
};

}  // namespace engine
