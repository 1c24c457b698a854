#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// Keeps its object at the weighted centre of its members, for cameras to follow and frame. Its rotation is left to
/// the game. Members that are destroyed or inactive do not count.
class TargetGroup : public Component {
public:
    struct Member {
        Ref<Transform> target;
        float weight = 1;
        float radius = 1;
        FIELDS(target, weight, radius)

        bool Counts() const { return weight > 0 && target && target->GetObject()->IsActiveInHierarchy(); }
    };

    void AddMember(Ref<Transform> target, float weight = 1, float radius = 1);
    void RemoveMember(Ref<Transform> target);

    std::vector<Member> members;
    FIELDS(members)

private:
    friend class CameraSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Centre();
};

}  // namespace engine
