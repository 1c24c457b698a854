#pragma once

#include <string>
#include <vector>

#include "engine/math/quat.h"

namespace engine {

/// A rigid piece of a model. Several bones may share a name, and then move alike, each about its own pivot.
struct Bone {
    std::string name;
    /// Always an earlier bone; -1 for the root, which is the first.
    int parent = -1;
    Vec3 pivot;
    /// The scale that the bone was modelled at. Moves are multiplied by it, so one clip suits a giant and a gnome.
    float unit = 1;
};

/// A point on a bone that an object of the same name follows.
struct Socket {
    std::string name;
    int bone = 0;
    Vec3 position;
    Quat rotation;
};

/// At rest, in the model's space.
struct Skeleton {
    std::vector<Bone> bones;
    std::vector<Socket> sockets;
};

/// How far a bone is from rest, about its pivot and along the model's axes.
struct BonePose {
    Vec3 move;
    Quat turn;
    Vec3 scale = Vec3::One();
};

/// Whatever moves a model's bones. It is asked only for the bones that somebody needs.
class Poser {
public:
    virtual BonePose PoseOf(int bone) const = 0;

protected:
    ~Poser() = default;
};

}  // namespace engine
