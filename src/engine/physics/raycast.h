#pragma once

#include <limits>

#include "engine/physics/collider.h"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point;
    float distance = 0;
};

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// The nearest enabled collider along the ray, as the objects stand at this moment.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kUnlimited,
                                  LayerMask layers = LayerMask::All().Without(Layer::IgnoreRaycast));

}  // namespace engine
