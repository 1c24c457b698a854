#pragma once

#include "engine/camera/virtual_camera.h"

namespace engine {

/// Drives the `Camera` on its object from the enabled virtual camera of highest priority, blending when that changes.
/// Among equals the live one stays. While the brain is disabled the picture stands still; enabling it makes a cut.
class CameraBrain : public Component {
public:
    /// The camera being shown or blended to; none when there is no virtual camera.
    Ref<VirtualCamera> ActiveVirtualCamera() const;
    bool IsBlending() const { return blendElapsed_ < blendLength_; }

    float blendTime = 0.8f;
    FIELDS(blendTime)

private:
    friend class CameraSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Step(float seconds);
    void SwitchTo(Ref<VirtualCamera> camera, float aspect);

    Ref<VirtualCamera> live_;
    bool hasPicture_ = false;
    CameraPose livePose_;
    CameraPose shown_;
    CameraPose blendFrom_;
    float blendElapsed_ = 0;
    float blendLength_ = 0;
};

}  // namespace engine
