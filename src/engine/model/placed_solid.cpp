/*
 * Turns one placed shape into triangles in model space and appends them to a mesh. `AddTo` builds
 * the surface, colours its points, moves it by the frame and writes three vertices for each
 * triangle, shared with no other, because normals and shades differ between sides. Colours come
 * before the move, so a gradient follows the solid's own y axis however it is turned.
 */
#include "engine/model/placed_solid.h"

#include <algorithm>

#include "engine/model/primitives.h"
#include "engine/model/shape.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

bool IsLand(const Shape& shape) {
    return shape.ground || !shape.path.empty();
}

Color Brightened(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

/// A gradient up a solid, and patches on land.
std::vector<Color> PointColors(const Surface& surface, const PlacedSolid& solid) {
    constexpr float kPatchWidth = 4;
    const auto [lowest, highest] = std::ranges::minmax(surface.points, {}, &Vec3::y);
    std::vector<Color> colors;
    for (const Vec3 point : surface.points) {
        // A flat solid has no height to measure, so `InverseLerp` gives 0 and the bottom colour.
        const float share =
            IsLand(*solid.shape)
                ? Clamp01(0.5f + 0.8f * primitives::Noise(Vec2{point.x, point.z} / kPatchWidth, solid.variant + 1))
                : InverseLerp(lowest.y, highest.y, point.y);
        colors.push_back(Lerp(solid.paint.bottom, solid.paint.top, share));
    }
    return colors;
}

Vec3 FaceNormal(const Surface& surface, std::array<int, 3> corners) {
    // Edges are made unit length first: two of 0.0005 have a cross product of at most 2.5e-7,
    // which `Normalized` would take for zero.
    const auto edge = [&](int to) { return (surface.points[corners[to]] - surface.points[corners[0]]).Normalized(); };
    return Cross(edge(1), edge(2)).Normalized();
}

void MoveInto(Surface& surface, const Mat4& frame) {
    for (Vec3& point : surface.points) point = frame.TransformPoint(point);
    if (!IsMirrored(frame)) return;
    // A mirror reverses the winding; swapping two corners restores it.
    for (auto& corners : surface.triangles) std::swap(corners[1], corners[2]);
}

}  // namespace

bool IsMirrored(const Mat4& frame) {
    const Vec3 forward = Cross(frame.TransformVector(Vec3::Right()), frame.TransformVector(Vec3::Up()));
    // Negative when the frame flips handedness. A scale of (-1, -1, 1) gives 1, as two flips
    // cancel out.
    return Dot(forward, frame.TransformVector(Vec3::Forward())) < 0;
}

void PlacedSolid::AddTo(Mesh& mesh) const {
    Surface surface = shape->BuildSolid(variant);
    if (surface.triangles.empty()) return;
    const std::vector<Color> colors = PointColors(surface, *this);
    MoveInto(surface, frame);

    std::uint32_t facet = 0;
    Vec3 lastNormal;
    for (const auto& corners : surface.triangles) {
        // The triangles of one flat side come together and share a shade; level land would be all one side.
        constexpr float kSamePlane = 0.9999f;
        const Vec3 normal = FaceNormal(surface, corners);
        // `lastNormal` starts at zero, so the first triangle opens a new side. The dot product
        // stands first so that the exchange runs for land too.
        if (Dot(normal, std::exchange(lastNormal, normal)) < kSamePlane || IsLand(*shape)) ++facet;
        const float brightness = 1 + paint.vary * primitives::Jitter(variant, facet);

        for (const int corner : corners) {
            const Vec3 point = surface.points[corner];
            // A `soft` of 0 keeps the flat normal; 1 points it away from the frame's origin.
            const Vec3 softened = Lerp(normal, (point - frame.Translation()).Normalized(), shape->soft).Normalized();
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({point, softened, Brightened(colors[corner], brightness), paint.glow});
        }
    }
}

}  // namespace engine
