/*
 * Lists each group with the camera system while it is enabled, and moves its object to the
 * weighted mean position of its members.
 */
#include "engine/camera/target_group.h"

#include "engine/camera/camera_system.h"

namespace engine {

void TargetGroup::AddMember(Ref<Transform> target, float weight, float radius) {
    RemoveMember(target);
    members.push_back({target, weight, radius});
}

void TargetGroup::RemoveMember(Ref<Transform> target) {
    // Members whose target is gone are dropped here too, so every add or remove also prunes the
    // list.
    std::erase_if(members, [&](const Member& member) { return !member.target || member.target == target; });
}

void TargetGroup::OnEnable() {
    CameraSystem::Get().groups.Add(this);
}

void TargetGroup::OnDisable() {
    CameraSystem::Get().groups.Remove(this);
}

void TargetGroup::Centre() {
    Vec3 sum;
    float weight = 0;
    for (const Member& member : members) {
        if (!member.Counts()) continue;
        sum += member.target->Position() * member.weight;
        weight += member.weight;
    }
    // When no member counts, the object stays put.
    if (weight > 0) GetTransform()->SetPosition(sum / weight);
}

REGISTER_TYPE(TargetGroup, Component)

}  // namespace engine
