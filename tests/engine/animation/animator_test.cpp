/*
 * Plays clips on a small puppet and checks where its hands end up, which state is current and what
 * events and behaviours report. The fixture spawns the puppet from YAML for each test; a test then
 * sets triggers, values or states, lets time run and looks at the result. Expected positions
 * follow from the numbers in the YAML, so a change there moves them too.
 */
#include "engine/animation/animator.h"

#include "engine/animation/rig.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

// Records entries and exits in order, while each update overwrites the last normalised time.
struct StateDiary : StateBehaviour {
    void OnStateEnter(Animator&, const StateInfo& info) override { lines.push_back("enter " + std::string(info.name)); }
    void OnStateUpdate(Animator&, const StateInfo& info) override { latest = info.normalizedTime; }
    void OnStateExit(Animator&, const StateInfo& info) override { lines.push_back("exit " + std::string(info.name)); }

    std::vector<std::string> lines;
    float latest = 0;
};
REGISTER_TYPE(StateDiary, StateBehaviour)

constexpr const char* kPuppet = R"(
Animator:
  behaviours: {Raise: [StateDiary]}
  rig:
    rest: Idle
    states:
      Idle: {loop: true, length: 1}
      Raise: {length: 2, keys: [{t: 1, ease: Linear, arm: [0, 0, 90]}], events: [{t: .5, name: Half}]}
      Lifted: {stay: true, length: 1, keys: [{t: 0, root.move: [0, 2, 0]}]}
      Walk: {loop: true, keys: [{t: .5, ease: Linear, travel.move: [0, 0, 1]}], events: [{t: 0, name: Step}]}
    transitions:
      - {from: [Idle], to: Raise, trigger: Go, fade: 0}
      - {to: Lifted, when: ["Height > 1"], fade: 0}
ModelRenderer:
  model: {bone: armR, at: [1, 1, 0], mirror: true, parts: [{socket: HandR, at: [0, -1, 0]}]}
children: {HandR: {}, HandL: {}}
)";

// The tolerance leaves room for time that advances in whole frames; a mismatch prints the actual
// coordinates.
MATCHER_P(IsNear, point, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return Distance(arg, point) < 0.04f;
}

class AnimatorTest : public EngineTest {
protected:
    Vec3 PlaceOf(const char* socket) const { return puppet->GetTransform()->Find(socket)->Position(); }
    std::string_view State() const { return animator->CurrentState().name; }

    // Declared before the animator, whose initialiser reads it.
    Ref<Object> puppet = Spawn(kPuppet);
    Ref<Animator> animator = puppet->GetComponent<Animator>();
};

// At rest the right hand hangs one below its pivot at (1, 1, 0), so at (1, 0, 0). Turning the arm
// 90 degrees about z swings that offset to (1, 0, 0) and the hand to (2, 1, 0). The left hand
// mirrors x.
TEST_F(AnimatorTest, SocketsSwingAboutTheirPivotsInMirrorImageAndTheClipLeadsBackToRest) {
    animator->SetTrigger("Go");
    RunSeconds(1);
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{2, 1, 0}));
    EXPECT_THAT(PlaceOf("HandL"), IsNear(Vec3{-2, 1, 0}));
    EXPECT_THAT(puppet->GetTransform()->Find("HandL")->Up(), IsNear(Vec3::Right()));

    // That makes 2.3 seconds in all, past the clip's 2, which leaves time for the way back to
    // Idle.
    RunSeconds(1.3f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{1, 0, 0}));
}

TEST_F(AnimatorTest, AnInterruptedCrossFadeCarriesOnFromWhereItWas) {
    animator->CrossFade("Lifted", 1);
    RunSeconds(0.5f);
    // Halfway through the fade, half of Lifted's root move of 2 applies, so the hand is 1 higher.
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{1, 1, 0}));
    animator->CrossFade("Idle", 1);
    // No time has passed since the second fade began, so a jump to either state's full pose would
    // show here.
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{1, 1, 0}));
    RunSeconds(1);
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{1, 0, 0}));
}

TEST_F(AnimatorTest, ATriggerWaitsOutAFreezeButLapsesWhenNothingTakesIt) {
    animator->speed = 0;
    animator->SetTrigger("Go");
    RunSeconds(1);
    EXPECT_EQ(State(), "Idle");
    animator->speed = 2;
    // Half a second at double speed reaches clip time 1, where the arm is fully raised.
    RunSeconds(0.5f);
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{2, 1, 0}));

    // Go only leads out of Idle, and the puppet is in Raise. If the trigger were kept, it would
    // start Raise again as soon as the clip ended.
    animator->SetTrigger("Go");
    RunSeconds(0.7f);
    EXPECT_EQ(State(), "Idle");
}

// The transition to Lifted names no source state, so it applies from Idle too. Its condition stays
// true throughout, yet the time reaches 1.5 lengths instead of returning to 0.
TEST_F(AnimatorTest, AConditionPullsTheAnimatorBackButDoesNotRestartItsState) {
    animator->SetFloat("Height", 2);
    RunSeconds(1.5f);
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 1.5f, 0.05f);
    animator->Play("Idle");
    RunFrames();
    EXPECT_EQ(State(), "Lifted");
}

TEST_F(AnimatorTest, BehavioursFollowTheirOwnAnimatorsState) {
    const Ref<Object> twin = Instantiate(puppet);
    const StateDiary& diary = *animator->GetBehaviours<StateDiary>().at(0);
    animator->Play("Raise");
    RunSeconds(0.5f);
    // Half a second of a clip of 2 seconds is 0.25.
    EXPECT_NEAR(diary.latest, 0.25f, 0.02f);
    // Fading to the state that is already current still counts as leaving and entering it, hence
    // the second pair of lines.
    animator->CrossFade("Raise", 0.1f);
    RunSeconds(2.5f);
    EXPECT_THAT(diary.lines, ElementsAre("enter Raise", "exit Raise", "enter Raise", "exit Raise"));
    EXPECT_TRUE(twin->GetComponent<Animator>()->GetBehaviours<StateDiary>().at(0)->lines.empty());
}

// Walk covers 1 unit in each half-second loop. At 60 frames a second, 75 frames are 1.25 seconds,
// or 2.5 loops, and the quarter turn points the travel along x. Step fires at 0, 0.5 and 1 second.
TEST_F(AnimatorTest, RootMotionAndEventsCarryOverLoops) {
    const Ref<Transform> transform = puppet->GetTransform();
    transform->SetEulerAngles({0, 90, 0});
    int steps = 0;
    animator->onEvent.Subscribe(puppet, [&](const std::string&) { ++steps; });
    animator->onMove.Subscribe(puppet, [&] { transform->SetPosition(animator->RootPosition()); });
    animator->Play("Walk");
    RunFrames(75);
    EXPECT_THAT(transform->Position(), IsNear(Vec3{2.5f, 0, 0}));
    EXPECT_EQ(steps, 3);
}

TEST_F(AnimatorTest, ItMayBeSwitchedOffFromItsOwnEventAndStartsAfresh) {
    // The Half event arrives while the animator is still updating, so the object goes inactive in
    // the middle of that update.
    animator->onEvent.Subscribe(puppet, [&](const std::string&) { puppet->SetActive(false); });
    animator->Play("Raise");
    RunSeconds(1);
    puppet->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_THAT(PlaceOf("HandR"), IsNear(Vec3{1, 0, 0}));
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedAndChangesNothing) {
    animator->CrossFade("Rise", 0.1f);
    EXPECT_THAT(App().TakeErrors(), ElementsAre(testing::HasSubstr("did you mean 'Raise'")));
    EXPECT_EQ(State(), "Idle");
}

}  // namespace
}  // namespace engine
