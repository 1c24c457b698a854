/*
 * Checks where the brain puts the real camera as virtual cameras compete, follow targets or frame
 * a group. The fixture spawns one brain with a blend of one second; each test adds its own shots,
 * runs frames and reads the brain's position or projection. Frame counts assume 60 frames a
 * second.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/target_group.h"
#include "engine/render/camera.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

class CameraBrainTest : public EngineTest {
public:
    Ref<VirtualCamera> Shot(std::string_view yaml) { return Spawn(yaml)->GetComponent<VirtualCamera>(); }
    Vec3 Eye() const { return brain->GetTransform()->Position(); }

    Ref<CameraBrain> brain = Spawn("{Camera: {}, CameraBrain: {blendTime: 1}}")->GetComponent<CameraBrain>();
};

TEST_F(CameraBrainTest, BlendsToTheHighestPriorityAndCutsAfterBeingSwitchedOff) {
    const auto first = Shot("{position: [2, 0, 0], VirtualCamera: {priority: 1}}");
    const auto second = Shot("{position: [10, 0, 0], VirtualCamera: {}}");
    RunFrames();
    EXPECT_EQ(Eye().x, 2);

    second->priority = 2;
    // Half of the blend, so the eye is midway between 2 and 10.
    RunFrames(30);
    EXPECT_NEAR(Eye().x, 6, 1e-3);
    first->priority = 2;
    // Together with the 30 before, one frame more than the blend needs.
    RunFrames(31);
    EXPECT_EQ(Eye().x, 10) << "the live camera keeps a tie";

    brain->SetEnabled(false);
    // With the brain off, losing the live shot must not move the camera.
    Destroy(second->GetObject());
    RunFrames(5);
    EXPECT_EQ(Eye().x, 10);
    brain->SetEnabled(true);
    RunFrames();
    // Reached exactly after the brain is switched on again, where a blend would still be near 10.
    EXPECT_EQ(Eye().x, 2);
}

TEST_F(CameraBrainTest, FollowsBehindItsTargetAndShakesWithoutLag) {
    const auto shot = Shot("{VirtualCamera: {followOffset: [0, 0, -5]}, CameraOffset: {}}");
    shot->follow = shot->lookAt = Spawn("{position: [1, 0, 0], rotation: [0, 90, 0]}")->GetTransform();
    RunFrames();
    // The target's quarter turn makes its forward x, so 5 behind it is 1 - 5 = -4.
    EXPECT_LT(Distance(Eye(), {-4, 0, 0}), 1e-3);
    shot->GetComponent<CameraOffset>()->offset = {0, 1, 2};
    RunFrames();
    // The offset is in the camera's own axes: 2 forward takes x from -4 to -2, and 1 up raises y.
    // It shows in full at once.
    EXPECT_LT(Distance(Eye(), {-2, 1, 0}), 1e-3);
}

TEST_F(CameraBrainTest, AnAnchoredShotOnlyLeansTowardsItsTarget) {
    const auto shot = Shot("VirtualCamera: {followOffset: [0, 0, -5], lean: 0.25}");
    shot->anchor = Spawn("position: [2, 0, 0]")->GetTransform();
    shot->follow = shot->lookAt = Spawn("position: [6, 0, 0]")->GetTransform();
    RunFrames();
    // A quarter of the way from 2 to 6 is 3, and the follow offset is added to that.
    EXPECT_LT(Distance(Eye(), {3, 0, -5}), 1e-3);
}

TEST_F(CameraBrainTest, FramesTheLivingMembersOfAGroupOnAnyScreen) {
    const auto group = Spawn("TargetGroup: {}")->GetComponent<TargetGroup>();
    // The inactive member lies far away, so counting it would shift the framing visibly.
    for (const char* member : {"position: [-2, 0, 0]", "position: [8, 0, 0]", "{position: 90, active: false}"}) {
        group->AddMember(Spawn(member)->GetTransform(), 1, 0);
    }
    const auto shot = Shot("VirtualCamera: {followOffset: [0, 0, -10], groupFramingSize: 0.65, damping: 0}");
    shot->follow = shot->lookAt = group->GetTransform();
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{800, 600}}) {
        App().SetScreenSize(screen);
        RunFrames();
        // The active members span -2 to 8, so the point at 8 is the right edge of a group filling
        // 0.65 of the width: 0.5 + 0.325 = 0.825, on the wide and the narrow screen alike.
        EXPECT_NEAR(brain->GetComponent<Camera>()->WorldToViewportPoint({8, 0, 0}).x, 0.5f + 0.65f / 2, 1e-3);
    }
}

}  // namespace
}  // namespace engine
