#pragma once

#include <optional>

#include "engine/scene/object.h"

namespace engine {

struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 35;
};

/// A shot that the `CameraBrain` can take. With nothing to follow it stands at its own transform, and with nothing to
/// look at it keeps that transform's rotation.
class VirtualCamera : public Component {
public:
    /// Where it would be with no lag, on a screen of that shape.
    CameraPose DesiredPose(float aspect) const;

    int priority = 0;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset{0, 3, -8};
    Vec3 lookOffset;
    /// With an anchor, the shot goes only the share `lean` of the way from there to its targets.
    Ref<Transform> anchor;
    float lean = 1;
    /// Whether the two offsets turn with the heading of their targets, or stay in the world's axes.
    bool turnWithTarget = true;
    /// About how many seconds the shot lags behind its targets.
    float damping = 0.3f;
    /// Vertical, on a 16:9 screen. A narrower screen shows the same width and more height.
    float fieldOfView = 35;
    /// When it looks at a `TargetGroup`, the view widens, up to `maxFieldOfView`, until the group takes no more than
    /// this share of the screen's width and height.
    float groupFramingSize = 0.8f;
    float maxFieldOfView = 50;
    /// Seconds of the blend to this camera, in place of the brain's own. 0 is a cut.
    std::optional<float> blendTime;
    FIELDS(priority, follow, lookAt, followOffset, lookOffset, anchor, lean, turnWithTarget, damping, fieldOfView,
           groupFramingSize, maxFieldOfView, blendTime)

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Shifts the picture of the virtual camera on or above its object, along the view's own axes and with no lag.
/// It goes back to zero when that camera stops being the live one, so that a shake cut short leaves no trace.
class CameraOffset : public Component {
public:
    Vec3 offset;
};

}  // namespace engine
