/*
 * Works out where a shot stands, which way it faces and how wide it sees. The order matters: the
 * rotation is aimed from the finished position, and the group framing measures its members from
 * the finished position and rotation.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_system.h"

namespace engine {
namespace {

constexpr float kReferenceAspect = 16.0f / 9;

/// Half the height of a view at a distance of 1.
float HalfHeight(float fieldOfView) {
    return std::tan(fieldOfView / 2 * kDegreesToRadians);
}

Vec3 PointBeside(const VirtualCamera& camera, const Transform& target, Vec3 offset) {
    // With the anchor at x = 0, the target at x = 10 and a `lean` of 0.25, the point is at x = 2.5
    // before the offset.
    const Vec3 point =
        camera.anchor ? Lerp(camera.anchor->Position(), target.Position(), camera.lean) : target.Position();
    // Only the heading turns the offset, so a target that pitches or rolls does not swing the
    // camera.
    return point + (camera.turnWithTarget ? Quat::Euler(0, target.EulerAngles().y, 0) * offset : offset);
}

/// The half height of the narrowest view from `pose` that holds every member.
float HalfHeightHolding(const TargetGroup& group, const CameraPose& pose, float aspect) {
    float halfHeight = 0;
    for (const TargetGroup::Member& member : group.members) {
        if (!member.Counts()) continue;
        const Vec3 seen = pose.rotation.Inverse() * (member.target->Position() - pose.position);
        // Dividing the sideways reach by the aspect puts it in units of height: reaches of 4
        // across and 1 up at an aspect of 2 give 2, which 10 units away is a half height of 0.2.
        const float reach = std::max((std::abs(seen.x) + member.radius) / aspect, std::abs(seen.y) + member.radius);
        // Members level with the camera or behind it have no size in the view and would spoil the
        // division.
        if (seen.z > 0) halfHeight = std::max(halfHeight, reach / seen.z);
    }
    return halfHeight;
}

}  // namespace

CameraPose VirtualCamera::DesiredPose(float aspect) const {
    CameraPose pose{GetTransform()->Position(), GetTransform()->Rotation()};
    if (follow) pose.position = PointBeside(*this, *follow, followOffset);
    if (lookAt) pose.rotation = Quat::LookRotation(PointBeside(*this, *lookAt, lookOffset) - pose.position);

    // On 4:3 this is 1.33; at 16:9 or wider it is 1.
    const float widening = std::max(1.0f, kReferenceAspect / aspect);
    float halfHeight = HalfHeight(fieldOfView) * widening;
    if (const Ref<TargetGroup> group = lookAt ? lookAt->GetComponent<TargetGroup>() : nullptr) {
        const float framed = HalfHeightHolding(*group, pose, aspect) / groupFramingSize;
        // The limit holds back only the group's share, so the view is never narrower than the
        // camera's own field of view.
        halfHeight = std::max(halfHeight, std::min(framed, HalfHeight(maxFieldOfView) * widening));
    }
    pose.fieldOfView = 2 * std::atan(halfHeight) * kRadiansToDegrees;
    return pose;
}

void VirtualCamera::OnEnable() {
    CameraSystem::Get().cameras.Add(this);
}

void VirtualCamera::OnDisable() {
    CameraSystem::Get().cameras.Remove(this);
}

REGISTER_TYPE(VirtualCamera, Component)
REGISTER_TYPE(CameraOffset, Component)

}  // namespace engine
