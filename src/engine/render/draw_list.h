#pragma once

#include "engine/math/matrix.h"
#include "engine/math/shapes.h"
#include "engine/render/material.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Camera;
class Texture;
struct Mesh;

ENUM(Blend, Alpha, Additive)

struct DrawVertex {
    /// In the world for a camera; in screen pixels from the bottom left for the overlay.
    Vec3 position;
    Vec2 uv;
    /// Multiplies the texture. Straight alpha.
    Color color;
};

/// How a run of loose triangles is drawn. They are unlit, show both sides and never write depth.
struct DrawState {
    /// None draws plain colour.
    std::shared_ptr<const Texture> texture;
    Blend blend = Blend::Alpha;
    /// How far additive triangles also hide what is behind them, so that they keep their colour on a bright ground.
    float cover = 0.0f;
    /// Whether solid meshes hide the triangles: true for particles, false for interface.
    bool depthTest = true;
    /// In pixels of the target, from the bottom left.
    std::optional<Rect> clip;
    /// See-through things are drawn by rising `order`, then by falling `distance`, then as they were added.
    int order = 0;
    /// `DrawList::DistanceTo` a point of the thing. Give all runs of one canvas the same, to keep their sequence.
    float distance = 0.0f;

    bool operator==(const DrawState&) const = default;
};

/// What one camera, or the overlay, shows in one frame. Drawables fill it and the renderer reads it.
class DrawList {
public:
    struct MeshItem {
        std::shared_ptr<const Mesh> mesh;
        Mat4 transform;
        Material material;
    };
    struct TriangleRun {
        DrawState state;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };

    /// Empties the list for another view. No camera means the overlay.
    void Reset(const Camera* camera, Vec2 targetSize);

    /// The camera being drawn, or null for the overlay, which is drawn after every camera.
    const Camera* ViewCamera() const { return camera_; }
    Vec2 TargetSize() const { return targetSize_; }
    /// The camera's place and axes in the world, for billboards.
    Vec3 Eye() const { return eye_; }
    Vec3 Right() const { return right_; }
    Vec3 Up() const { return up_; }
    Vec3 Forward() const { return forward_; }
    float DistanceTo(Vec3 point) const { return Dot(point - eye_, forward_); }

    void AddMesh(std::shared_ptr<const Mesh> mesh, const Mat4& transform, const Material& material);
    /// The mesh flattened along the key light onto the plane y = `planeHeight`. Overlapping shadows do not add up.
    void AddShadow(std::shared_ptr<const Mesh> mesh, const Mat4& transform, float planeHeight);

    /// The vertices are copied. Successive calls with equal states become one draw call, so small calls are cheap.
    void AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                      std::span<const std::uint32_t> indices);
    /// Four vertices to a quad, in order round it.
    void AddQuads(const DrawState& state, std::span<const DrawVertex> vertices);
    /// A quad with the whole texture on it, reaching `right` and `up` from its centre.
    void AddSprite(const DrawState& state, Vec3 center, Vec3 right, Vec3 up, Color color);

    /// Moves each run of the overlay back to join an earlier one of the same state, past runs that share none of its
    /// pixels, so that rows of like widgets become a few draw calls. What blends over what is unchanged.
    void MergeOverlayRuns();

    const std::vector<MeshItem>& Meshes() const { return meshes_; }
    const std::vector<MeshItem>& Shadows() const { return shadows_; }
    const std::vector<TriangleRun>& Runs() const { return runs_; }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    void ExtendRun(const DrawState& state, std::size_t indexCount);

    const Camera* camera_ = nullptr;
    Vec2 targetSize_;
    Vec3 eye_;
    Vec3 right_{1.0f, 0.0f, 0.0f};
    Vec3 up_{0.0f, 1.0f, 0.0f};
    Vec3 forward_{0.0f, 0.0f, 1.0f};
    std::vector<MeshItem> meshes_;
    std::vector<MeshItem> shadows_;
    std::vector<TriangleRun> runs_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
