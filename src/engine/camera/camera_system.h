#pragma once

#include "engine/camera/camera_brain.h"
#include "engine/camera/target_group.h"
#include "engine/scene/roster.h"

namespace engine {

/// Centres the target groups and then steps the brains. For the components of this folder.
class CameraSystem {
public:
    CameraSystem() {
        App().AddSystem(Phase::Cameras, [this] {
            groups.ForEach([](TargetGroup& group) { group.Centre(); });
            brains.ForEach([](CameraBrain& brain) { brain.Step(Time::Delta()); });
        });
    }

    static CameraSystem& Get() { return App().Service<CameraSystem>(); }

    Roster<TargetGroup> groups;
    Roster<CameraBrain> brains;
    Roster<VirtualCamera> cameras;
};

}  // namespace engine
