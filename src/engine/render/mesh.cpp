/*
 * Builds flat-shaded coloured meshes, merges them under a transform and measures them. Facets do
 * not share vertices with each other, because each vertex carries its facet's normal. `Append`
 * relies on `NormalMatrix` and `Handedness` so that lighting and winding stay right under uneven
 * scales and mirroring.
 */
#include "engine/render/mesh.h"

namespace engine {
namespace {

// A facet without area has no direction; it gets up rather than a division by zero.
Vec3 UnitOrUp(Vec3 direction) {
    const float length = direction.Length();
    return length > 0.0f ? direction / length : Vec3::Up();
}

// The matrix is stored by columns: axis 1 is elements 4 to 6.
Vec3 Axis(const Mat4& transform, int index) {
    return {transform.m[index * 4], transform.m[index * 4 + 1], transform.m[index * 4 + 2]};
}

}  // namespace

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float glow) {
    const Vec3 normal = UnitOrUp(Cross(b - a, c - a));
    for (const Vec3 corner : {a, b, c}) {
        indices.push_back(vertices.size());
        vertices.push_back({corner, normal, color, glow});
    }
}

void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, float glow) {
    // The diagonals give one normal for the whole quad, even when it is not quite flat or two
    // neighbouring corners coincide.
    const Vec3 normal = UnitOrUp(Cross(c - a, d - b));
    // Must run before the corners are added, while `vertices.size()` is still the index of `a`:
    // after 8 vertices it writes 8, 9, 10, 8, 10, 11.
    for (const std::uint32_t corner : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(vertices.size() + corner);
    }
    for (const Vec3 corner : {a, b, c, d}) {
        vertices.push_back({corner, normal, color, glow});
    }
}

// `other` must not be this mesh, as adding vertices would invalidate the walk over them.
void Mesh::Append(const Mesh& other, const Mat4& transform, Color tint) {
    const Mat4 normalMatrix = NormalMatrix(transform);
    const bool mirrored = Handedness(transform) < 0.0f;
    const std::uint32_t first = vertices.size();
    for (const MeshVertex& vertex : other.vertices) {
        vertices.push_back({transform.TransformPoint(vertex.position),
                            UnitOrUp(normalMatrix.TransformVector(vertex.normal)), vertex.color * tint, vertex.glow});
    }
    // Mirroring reverses the winding, so the last two corners swap to keep the front outside.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(first + other.indices[i]);
        indices.push_back(first + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(first + other.indices[i + (mirrored ? 1 : 2)]);
    }
}

Bounds Mesh::ComputeBounds() const {
    // Starting from a real vertex keeps the origin out of the box; an empty mesh gives a point at
    // the origin.
    const Vec3 first = vertices.empty() ? Vec3{} : vertices.front().position;
    Bounds bounds{first, first};
    for (const MeshVertex& vertex : vertices) {
        bounds.Include(vertex.position);
    }
    return bounds;
}

// Cross products of the axes give the inverse transpose times the determinant, without a division
// that would fail on a flattening transform. `side` makes that factor positive. The result is not
// of unit length, so normalise afterwards.
Mat4 NormalMatrix(const Mat4& transform) {
    const float side = Handedness(transform) < 0.0f ? -1.0f : 1.0f;
    const Vec3 x = Cross(Axis(transform, 1), Axis(transform, 2)) * side;
    const Vec3 y = Cross(Axis(transform, 2), Axis(transform, 0)) * side;
    const Vec3 z = Cross(Axis(transform, 0), Axis(transform, 1)) * side;
    return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1}};
}

// This is the determinant of the upper 3x3 part: a scale of -1, 1, 1 gives -1.
float Handedness(const Mat4& transform) {
    return Dot(Axis(transform, 0), Cross(Axis(transform, 1), Axis(transform, 2)));
}

}  // namespace engine
