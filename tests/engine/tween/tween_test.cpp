/*
 * Drives tweens on one object frame by frame and compares positions, scales and callback counts
 * with values worked out by hand. The expected numbers rest on 60 frames to the second, so frame
 * counts stand for exact times. Besides plain motion, the tests cover pauses, loops, tweens that
 * overlap on one target, and tweens ended by a kill, by their target's destruction or from within
 * a callback.
 */
#include "engine/tween/tween.h"

#include "support/engine/engine_test.h"

namespace engine {
namespace {

class TweenTest : public EngineTest {
public:
    Ref<Object> object = Object::Create("Mover");
    Ref<Transform> mover = object->GetTransform();
};

TEST_F(TweenTest, StartsFromWhereTheTargetIsAfterTheDelayAndEndsOnce) {
    int completions = 0;
    tween::Move(mover, {10, 0, 0}, 1).SetDelay(0.5f).OnComplete([&] { ++completions; });
    // A quarter of a second lies within the delay, so the move made next has to become the start.
    // At frame 60 the tween is half done: 2 + 0.75 * 8 = 8, where a start read too early would
    // give 7.5.
    RunFrames(15);
    mover->SetPosition({2, 0, 0});
    RunFrames(45);
    EXPECT_NEAR(mover->Position().x, 8, 1e-3) << "out-quad has made three quarters of the way at half time";
    // Delay and duration make 90 frames, and this stops at the 89th.
    RunFrames(29);
    EXPECT_EQ(completions, 0);
    RunFrames(1);
    EXPECT_EQ(mover->Position().x, 10);
    RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, OnlyUnscaledTweensRunInAPause) {
    Time::SetScale(0);
    tween::Move(mover, {1, 0, 0}, 0.1f);
    tween::Scale(mover, 2, 0.1f).SetUnscaled();
    RunFrames(10);
    EXPECT_EQ(mover->Position().x, 0);
    EXPECT_EQ(mover->LocalScale().x, 2);
}

TEST_F(TweenTest, AYoyoComesBackAndAnEndlessOneOutlivesCompleteAll) {
    // Two loops of 1 s go out and back. Frame 75 is 1.25 s, a quarter of the way home from 4,
    // hence 3; completing an even number of yoyo loops lands on the start, 0.
    tween::Move(mover, {4, 0, 0}, 1).SetLoops(2, LoopKind::Yoyo).SetEase(Ease::Linear);
    const Tween pulse = tween::Scale(mover, 2, 1).SetLoops(Tween::kForever, LoopKind::Yoyo);
    RunFrames(75);
    EXPECT_NEAR(mover->Position().x, 3, 1e-3);
    tween::CompleteAll();
    EXPECT_EQ(mover->Position().x, 0);
    EXPECT_TRUE(pulse.IsActive());
    tween::Kill(object);
    EXPECT_FALSE(tween::IsTweening(mover));
}

TEST_F(TweenTest, RelativeMovesAddUpAndJumpsArc) {
    // Both moves run at once on the same target, so each has to add its own share: 2 + 1 along x
    // and 3 along z.
    tween::MoveBy(mover, {2, 0, 0}, 0.2f);
    tween::MoveBy(mover, {1, 0, 3}, 0.4f);
    RunSeconds(0.5f);
    EXPECT_LT(Distance(mover->Position(), {3, 0, 3}), 1e-4);

    // Halfway through a single linear jump x is midway from 3 to 5 and y is at the peak of 1.5.
    tween::Jump(mover, {5, 0, 3}, 1.5f, 1, 1).SetEase(Ease::Linear);
    RunFrames(30);
    EXPECT_LT(Distance(mover->Position(), {4, 1.5f, 3}), 1e-3);
    RunFrames(30);
    EXPECT_LT(Distance(mover->Position(), {5, 0, 3}), 1e-4);
}

TEST_F(TweenTest, OverlappingAndKilledShakesLeaveNoTraceAndNoMarkOnTheDice) {
    // A copy of the game's generator. Both must give the same next number at the end, which fails
    // if a shake has drawn from the shared one.
    Random untouched = App().GetRandom();
    tween::PunchPosition(mover, {0, 1, 0}, 0.3f);
    RunFrames(3);
    EXPECT_GT(mover->Position().y, 0.5f);
    tween::ShakePosition(mover, 0.5f);
    const Tween cutShort = tween::ShakePosition(mover, 5);
    RunFrames(4);
    // Killed four frames into 5 s, this shake has to take its current offset back out; the second
    // that follows outlasts the other two effects.
    cutShort.Kill();
    RunSeconds(1);
    EXPECT_LT(mover->Position().Length(), 1e-4);
    EXPECT_EQ(App().GetRandom().Next(), untouched.Next());
}

TEST_F(TweenTest, EndsSilentlyWithItsTarget) {
    const Tween move = tween::Move(mover, {1, 0, 0}, 0.1f).OnComplete([] { ADD_FAILURE(); });
    Destroy(object);
    RunSeconds(0.5f);
    EXPECT_FALSE(move.IsActive());
    // Completing a tween that has already ended must not call OnComplete either.
    move.Complete();
}

TEST_F(TweenTest, CallbacksMayKillStartAndFail) {
    // The three callbacks fall due together. The first throws, which is recorded as one error and
    // does not hold up the second; the second kills the mover's tweens, itself and the third among
    // them, and starts a hundred more while callbacks are being run.
    tween::After(mover, 0.1f, [] { throw Error("broken"); });
    tween::After(mover, 0.1f, [&] {
        tween::Kill(mover);
        for (int i = 0; i < 100; ++i) tween::Move(mover, {7, 0, 0}, 0);
    });
    tween::After(mover, 0.1f, [] { ADD_FAILURE(); });
    RunSeconds(0.2f);
    EXPECT_EQ(mover->Position().x, 7);
    EXPECT_EQ(App().TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace engine
