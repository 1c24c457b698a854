#pragma once

#include "engine/base/ref.h"
#include "engine/math/color.h"

#include <memory>

namespace engine {

class Light;
class Texture;

/// The light and air of the world, which the sky rewrites every frame.
struct Environment {
    Color ambientSky{0.56f, 0.58f, 0.70f, 1.0f};
    Color ambientGround{0.42f, 0.38f, 0.42f, 1.0f};
    /// Shines from the camera on what is near it, so that faces can be read at any hour.
    Color footlight = Color::Black();
    Color fog{0.62f, 0.66f, 0.78f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
    /// 0 hides planar shadows; 1 takes all of the key light out of them.
    float shadowStrength = 0.8f;
    /// Scales point lights, which matter less by day.
    float lampStrength = 1.0f;
    /// With none, the first directional light serves.
    Ref<Light> keyLight;
};

/// What all views share.
class RenderWorld {
public:
    static RenderWorld& Get();

    /// A white disc that fades smoothly to nothing at its rim.
    const std::shared_ptr<const Texture>& SoftDisc();

    Environment environment;

private:
    std::shared_ptr<const Texture> softDisc_;
};

}  // namespace engine
