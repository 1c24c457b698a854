#pragma once

#include "engine/math/quat.h"
#include "engine/math/vector.h"

// Plain records of things that stand in the world. Neither is saved, and no rule creates one.

namespace game {

struct UserDataFarmingItem {
    engine::Vec3 buildId;
    int remainingVornPoint = 0;
    int hp = 0;
};

struct UserDataVornObject {
    int buildId = 0;
    int remainingVornPoint = 0;
    int level = 0;
    engine::Vec3 position;
    engine::Vec3 localScale;
    engine::Quat localRotation;
    int hp = 0;
};

}  // namespace game
