#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/shapes.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Color color;
    /// 0 is lit by the scene; 1 shows its full colour even in the dark (eyes, lava, lantern glass).
    float glow = 0.0f;
};

/// Coloured triangles. The front of a triangle a, b, c is the side that cross(b - a, c - a) points to; the back is
/// not drawn. A mesh is shared as `shared_ptr<const Mesh>` and must not change once it has been drawn.
struct Mesh {
    /// Adds a flat-shaded triangle.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float glow = 0.0f);
    /// Adds a flat-shaded quad whose corners go round in the order of a triangle's.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, float glow = 0.0f);
    /// Adds a transformed, tinted copy of another mesh. A mirroring transform keeps the fronts outside.
    void Append(const Mesh& other, const Mat4& transform, Color tint = Color{});
    /// Walks every vertex: keep the result.
    Bounds ComputeBounds() const;
    std::size_t TriangleCount() const { return indices.size() / 3; }

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// Turns normals as `transform` turns surfaces, up to a positive factor.
Mat4 NormalMatrix(const Mat4& transform);
/// Negative for a transform that mirrors, and zero for one that flattens.
float Handedness(const Mat4& transform);

}  // namespace engine
