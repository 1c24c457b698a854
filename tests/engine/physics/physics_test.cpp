/*
 * Tests ray casts, moving bodies, navigation agents and pointer events against objects spawned
 * from YAML. Objects stay in the scene until the test ends, so a test that reuses the same spot
 * switches the earlier object off. Expected distances and heights follow from the shapes' sizes
 * and from gravity, and can be worked out by hand. Where no direction is given, a ray runs along
 * +z.
 */
#include "engine/physics/nav_agent.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/input.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using PhysicsTest = EngineTest;

TEST_F(PhysicsTest, RaysMeetEachShapeAtItsSurface) {
    struct Case {
        const char* collider;
        Ray ray;
        std::optional<float> distance;
    };
    // An empty distance means a miss. The turned box is 6 long along z, so its face is at -3 and
    // the ray from -5 travels 2. A ray that starts inside a shape does not hit it. The one at
    // (0.45, 0.95) passes the capsule's round shoulder: it is 0.64 from the centre of the cap,
    // whose radius is 0.5.
    const Case cases[] = {
        {"BoxCollider: {size: 2}", {{0, 0, -5}}, 4},
        {"BoxCollider: {size: 2}", {{1.1f, 0, -5}}, {}},
        {"BoxCollider: {size: 2}", {{0, 0, 0}}, {}},
        {"{BoxCollider: {size: [6, 1, 1]}, rotation: [0, 90, 0]}", {{0, 0, -5}}, 2},
        {"{BoxCollider: {}, scale: 0}", {{0, 0, -5}}, {}},
        {"BoxCollider: {enabled: false}", {{0, 0, -5}}, {}},
        {"{SphereCollider: {center: [0, 1, 0]}, scale: 2}", {{0, 2, -5}}, 4},
        {"SphereCollider: {}", {{0, 0, 5}}, {}},
        {"CapsuleCollider: {}", {{0, 0.4f, -5}}, 4.5f},
        {"CapsuleCollider: {}", {{0, 5, 0}, Vec3::Down()}, 4},
        {"CapsuleCollider: {}", {{0.45f, 0.95f, -5}}, {}},
        {"CapsuleCollider: {}", {{0, 0.9f, 0}, Vec3::Down()}, {}},
    };
    for (const Case& test : cases) {
        const Ref<Object> object = Spawn(test.collider);
        const auto hit = Raycast(test.ray);
        // A miss becomes -1 on both sides, which no real distance can equal.
        EXPECT_NEAR(hit ? hit->distance : -1, test.distance.value_or(-1), 1e-4) << test.collider;
        object->SetActive(false);
    }
}

TEST_F(PhysicsTest, ARayTakesTheNearestColliderOfItsLayersWithinReach) {
    const Ref<Object> far = Spawn("{position: [0, 0, 9], layer: Ground, BoxCollider: {}}");
    const Ref<Object> near = Spawn("{position: [0, 0, 3], BoxCollider: {}}");
    EXPECT_EQ(Raycast({}).value().collider->GetObject(), near);
    EXPECT_EQ(Raycast({}, kUnlimited, {Layer::Ground}).value().collider->GetObject(), far);
    // The near box begins at z = 2.5, just out of reach.
    EXPECT_FALSE(Raycast({}, 2));
}

TEST_F(PhysicsTest, AThrownBodyComesToRestOnTheGroundAndAKinematicOneHangs) {
    Spawn("{position: [0, 0.5, 0], layer: Ground, BoxCollider: {size: [9, 1, 9]}}");
    const Ref<Object> loot = Spawn("{position: [0, 1, 0], SphereCollider: {}, Rigidbody: {bounciness: 0.4}}");
    const Ref<Object> flyer = Spawn("{position: [0, 3, 0], Rigidbody: {isKinematic: true}}");
    const Ref<Object> stray = Spawn("{position: [50, 3, 0], Rigidbody: {}}");
    loot->GetComponent<Rigidbody>()->AddImpulse({0, 5, 0});
    RunSeconds(0.5f);
    // After half a second: 1 + 5 * 0.5 - 9.81 / 2 * 0.25 = 2.27.
    EXPECT_NEAR(loot->GetTransform()->Position().y, 2.27f, 0.02f);
    RunSeconds(3);
    // The top of the ground is at y = 1, and it is the object's position that rests there, not the
    // underside of its sphere.
    EXPECT_NEAR(loot->GetTransform()->Position().y, 1, 1e-4);
    EXPECT_EQ(loot->GetComponent<Rigidbody>()->Velocity(), Vec3{});
    EXPECT_EQ(flyer->GetTransform()->Position().y, 3);
    // The ground ends at x = 4.5, so this body falls past its height and is stopped at y = 0.
    EXPECT_EQ(stray->GetTransform()->Position().y, 0);
}

TEST_F(PhysicsTest, AnAgentArrivesAtAnyHeightAndTimeScale) {
    for (const float scale : {0.5f, 1.0f, 50.0f}) {
        Time::SetScale(scale);
        const Ref<NavAgent> agent = Spawn("{NavAgent: {}, Rigidbody: {}}")->GetComponent<NavAgent>();
        const Vec3 goal{12, 2, 0};
        agent->SetDestination(goal);
        // The agent has to be moving before its velocity is watched; otherwise the wait for zero
        // could end before it sets off. At a scale of 50 one frame covers a long way, and the
        // agent must still not overshoot.
        RunFrames();
        ASSERT_TRUE(RunUntil([&] { return agent->Velocity() == Vec3{}; }));
        EXPECT_LT(Distance(agent->GetTransform()->Position(), goal), 1e-4);
        EXPECT_NEAR(agent->GetTransform()->Forward().x, 1, 1e-3);
    }
}

class PointerLog : public Component {
public:
    void OnPointerDown() override { heard += "down "; }
    void OnPointerUp() override { heard += "up "; }
    void OnPointerExit() override { heard += "exit "; }

    std::string heard;
};

TEST_F(PhysicsTest, ACollidersObjectHearsThePointerUnlessTheInterfaceIsOverIt) {
    Spawn("{tag: MainCamera, position: [0, 0, -10], Camera: {}}");
    const Ref<PointerLog> log = Spawn("BoxCollider: {}")->AddComponent<PointerLog>();
    const auto pressAndSlideOff = [] {
        App().GetInput().PointerDown(App().ScreenSize() / 2);
        App().GetInput().PointerMove({5, 5});
        App().GetInput().PointerUp({5, 5});
        RunFrames();
    };
    pressAndSlideOff();
    // The object that took the press also hears the release, although the pointer has left it by
    // then.
    EXPECT_EQ(log->heard, "down exit up ");

    log->heard.clear();
    Spawn("{rect: {}, Canvas: {}, Graphic: {}}");
    pressAndSlideOff();
    EXPECT_EQ(log->heard, "");
}

}  // namespace
}  // namespace engine
