#pragma once

#include "engine/math/vector.h"

#include <array>

namespace engine {

class Camera;
struct Environment;

/// The light of one view, in the form that the shaders take.
struct Lighting {
    static constexpr int kLampCount = 4;

    /// `seconds` drives the flicker of flames.
    static Lighting For(const Camera& camera, const Environment& environment, float seconds);

    Vec3 ambientSky;
    Vec3 ambientGround;
    Vec3 toKey{0.0f, 1.0f, 0.0f};
    Vec3 key;
    Vec3 toFill{0.0f, 1.0f, 0.0f};
    Vec3 fill;
    /// A position, and one over the square of the range.
    std::array<Vec4, kLampCount> lampPlaces{};
    std::array<Vec3, kLampCount> lampColors{};
    Vec3 fog;
    float fogStart = 0.0f;
    /// One over the depth of the fog; 0 for none.
    float fogRate = 0.0f;
    /// How much darker the corners of the view are.
    float vignette = 0.0f;
    /// What a shadow multiplies the ground by.
    Vec3 shadow = Vec3::One();
};

}  // namespace engine
