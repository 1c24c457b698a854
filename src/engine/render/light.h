#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

ENUM(LightType, Directional, Point)

/// Lights what cameras that show the sky see. The sky's own directional light is the key light and casts the shadows;
/// other directional lights add to the footlight. Of the point lights, the few nearest to the view are used.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color;
    float intensity = 1.0f;
    /// How far a point light reaches.
    float range = 6.0f;
    /// The share of a point light's intensity that wavers like a flame.
    float flicker = 0.0f;
    FIELDS(type, color, intensity, range, flicker)

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
