/*
 * Tests rays against boxes, spheres and capsules. Collider::Raycast moves the ray into the
 * object's space with `center` as the origin, and the shape's Intersect returns where it enters.
 * The direction is made unit length in the world and not again after the transform, so distances
 * along the local ray are still world distances, even on a scaled object.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/physics_system.h"
#include "engine/physics/raycast.h"

namespace engine {
namespace {

/// Where a line enters a sphere round the origin; negative when that is behind its start.
std::optional<float> EnterSphere(Vec3 origin, Vec3 direction, float radius) {
    // Solves for the points at the radius and takes the smaller root. From z = -5 along +z at a
    // radius of 1, a is 1, b is -5 and the discriminant is 1, which gives 4. A direction of zero
    // has no answer.
    const float a = direction.LengthSquared();
    const float b = Dot(origin, direction);
    const float discriminant = b * b - a * (origin.LengthSquared() - radius * radius);
    if (a == 0 || discriminant < 0) return std::nullopt;
    return (-b - std::sqrt(discriminant)) / a;
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

Bounds Collider::WorldBounds() const {
    const Mat4& toWorld = GetTransform()->LocalToWorld();
    const Vec3 half = HalfExtents();
    const Vec3 middle = toWorld.TransformPoint(center);
    Bounds bounds{middle, middle};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick the signs, so 5 is +x, -y, +z. All corners are needed
        // because a rotation can make any of them the outermost.
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        bounds.Include(toWorld.TransformPoint(center + Scale(half, sign)));
    }
    return bounds;
}

std::optional<float> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const Vec3 scale = GetTransform()->WorldScale();
    // A scale of zero on an axis leaves the matrix without an inverse.
    if (!IsActiveAndEnabled() || scale.x * scale.y * scale.z == 0) return std::nullopt;
    const Mat4 toLocal = GetTransform()->LocalToWorld().Inverse();
    const auto distance =
        Intersect({toLocal.TransformPoint(ray.origin) - center, toLocal.TransformVector(ray.direction.Normalized())});
    return distance && *distance >= 0 && *distance <= maxDistance ? distance : std::nullopt;
}

void Collider::OnEnable() {
    PhysicsSystem::Get().colliders.Add(this);
}

void Collider::OnDisable() {
    PhysicsSystem::Get().colliders.Remove(this);
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    float enter = -kUnlimited;
    float leave = kUnlimited;
    for (const auto axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        const float half = size.*axis / 2;
        const float origin = ray.origin.*axis;
        const float direction = ray.direction.*axis;
        if (direction == 0) {
            if (std::abs(origin) > half) return std::nullopt;
            continue;
        }
        // The ray is inside the box only while it is between both faces on every axis. A negative
        // direction meets the high face first, hence the min and max below.
        const float low = (-half - origin) / direction;
        const float high = (half - origin) / direction;
        enter = std::max(enter, std::min(low, high));
        leave = std::min(leave, std::max(low, high));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

std::optional<float> SphereCollider::Intersect(const Ray& ray) const {
    return EnterSphere(ray.origin, ray.direction, radius);
}

std::optional<float> CapsuleCollider::Intersect(const Ray& ray) const {
    const float halfShaft = HalfExtents().y - radius;
    // Without this, a ray starting in the shaft would hit the cap's sphere ahead of it from
    // within.
    if (Distance(ray.origin, {0, std::clamp(ray.origin.y, -halfShaft, halfShaft), 0}) < radius) return std::nullopt;
    auto nearest = EnterSphere(Flat(ray.origin), Flat(ray.direction), radius);
    // The flattened ray meets an endless cylinder, so a hit beyond the shaft is left to the caps.
    // A vertical ray flattens to zero and can only hit those.
    if (nearest && std::abs(ray.At(*nearest).y) > halfShaft) nearest.reset();
    for (const float end : {halfShaft, -halfShaft}) {
        const auto cap = EnterSphere(ray.origin - Vec3::Up() * end, ray.direction, radius);
        if (cap && (!nearest || *cap < *nearest)) nearest = cap;
    }
    return nearest;
}

REGISTER_TYPE(Collider, Component)
REGISTER_TYPE(BoxCollider, Collider)
REGISTER_TYPE(SphereCollider, Collider)
REGISTER_TYPE(CapsuleCollider, Collider)

}  // namespace engine
