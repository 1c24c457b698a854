#pragma once

#include "engine/scene/object.h"

namespace engine {

/// Makes the particles of the systems on and below its object stream to a target, wherever that goes.
class ParticleTrail : public Component {
public:
    /// None lets them fly free.
    void SetTarget(Ref<Object> target);

    /// From the target's origin, in the world's axes.
    Vec3 targetOffset{0, 0.9f, 0};
    FIELDS(targetOffset)

private:
    void OnDisable() override { SetTarget(nullptr); }
};

}  // namespace engine
