#pragma once

#include <optional>

#include "engine/math/shapes.h"
#include "engine/scene/object.h"

namespace engine {

/// A shape that rays and the pointer can hit while it is enabled. Those on the layer `Ground` carry rigid bodies.
///
/// Every component on its object hears `OnPointerDown` when it is pressed with no interface over it, `OnPointerUp` when
/// that press ends, wherever the pointer is by then, and `OnPointerExit` when the pointer leaves it.
class Collider : public Component {
public:
    Bounds WorldBounds() const;
    /// How far along the ray it is hit. A ray that starts inside, or a collider that is disabled, hits nothing.
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const;

    Vec3 center;
    FIELDS(center)

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Both are in the object's space, round `center`. The ray's direction may have any length.
    virtual Vec3 HalfExtents() const = 0;
    virtual std::optional<float> Intersect(const Ray& ray) const = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();
    FIELDS(size)

private:
    Vec3 HalfExtents() const override { return size / 2; }
    std::optional<float> Intersect(const Ray& ray) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    FIELDS(radius)

private:
    Vec3 HalfExtents() const override { return Vec3::One() * radius; }
    std::optional<float> Intersect(const Ray& ray) const override;
};

/// Upright in its object's space.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    /// From tip to tip.
    float height = 2;
    FIELDS(radius, height)

private:
    Vec3 HalfExtents() const override { return {radius, std::fmax(radius, height / 2), radius}; }
    std::optional<float> Intersect(const Ray& ray) const override;
};

}  // namespace engine
