#pragma once

#include "engine/math/matrix.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

#include <memory>

namespace engine {

class RenderTexture;

/// `Sky` shows the world in the sky's light and fog. `Color` starts from the camera's `background`, and `Depth` draws
/// over the cameras before it; under both, meshes stand in a portrait light that follows the camera.
ENUM(CameraClear, Sky, Color, Depth)

/// Looks along its object's forward axis. Every conversion works with no renderer. A screen point is in pixels from
/// the bottom left and a viewport point runs from 0 to 1; the z of both is the distance in front of the camera.
class Camera : public Component {
public:
    /// The first enabled camera on an object tagged "MainCamera", or none.
    static Ref<Camera> Main();

    /// The size of the target texture, or else of the screen.
    Vec2 PixelSize() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    bool Sees(Layer layer) const { return cullingMask.Contains(layer); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(Vec2 screen) const;

    CameraClear clear = CameraClear::Sky;
    Color background{0.0f, 0.0f, 0.0f, 0.0f};
    LayerMask cullingMask = LayerMask::All();
    /// Cameras draw in rising order; those with a target texture come before all others.
    float depth = 0.0f;
    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5.0f;
    /// Vertical, in degrees.
    float fieldOfView = 35.0f;
    float nearClip = 0.3f;
    float farClip = 300.0f;
    std::shared_ptr<RenderTexture> targetTexture;
    FIELDS(clear, background, cullingMask, depth, orthographic, orthographicSize, fieldOfView, nearClip, farClip)

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
