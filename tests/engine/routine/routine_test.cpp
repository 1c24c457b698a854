/*
 * Drives coroutine routines frame by frame and checks when they resume, stop and fail. Note awaits
 * whatever it is given and appends a label to steps afterwards, so the order of the labels is the
 * order of resumption. StartRoutine runs a routine up to its first wait within the call; from
 * there RunFrames and RunSeconds move it on. Errors thrown by routines and event handlers do not
 * reach the test but gather in the app, where TakeErrors fetches them.
 */
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Steps = std::vector<std::string>;

class Actor : public Component {
public:
    // Counts before it waits, so starting it already gives one beat. Writing ownBeats_ goes
    // through the component itself: a resume after the component is gone would touch a dead
    // object, not just miscount.
    Routine Forever(int* beats) {
        for (;;) {
            ++*beats;
            ++ownBeats_;
            co_await NextFrame();
        }
    }

private:
    int ownBeats_ = 0;
};

class RoutineTest : public EngineTest {
public:
    static Ref<Actor> MakeActor() { return Object::Create("Actor")->AddComponent<Actor>(); }

    // Both parameters are taken by value because they must live in the coroutine's frame; a
    // reference to a caller's temporary would dangle once the first wait suspends.
    template <class Awaited>
    Routine Note(Awaited awaited, std::string step) {
        co_await std::move(awaited);
        steps.push_back(step);
    }

    // Waits a frame before it can throw, so the error arises in a resumed coroutine and not inside
    // StartRoutine.
    static Task<int> Doubled(int number) {
        co_await NextFrame();
        if (number < 0) throw Error("negative");
        co_return number * 2;
    }

    Routine NoteDoubled(int number) { steps.push_back(std::to_string(co_await Doubled(number))); }

    Routine StopFromInside() {
        actor->StopAllRoutines();
        steps.emplace_back("after the stop");
        co_await NextFrame();
        steps.emplace_back("after the wait");
    }

    Ref<Actor> actor = MakeActor();
    Steps steps;
};

TEST_F(RoutineTest, RunsAtOnceAndThenOnceAFrame) {
    int beats = 0;
    actor->StartRoutine(actor->Forever(&beats));
    EXPECT_EQ(beats, 1);
    // One beat from the start and one for each of three frames make 4.
    RunFrames(3);
    EXPECT_EQ(beats, 4);
}

TEST_F(RoutineTest, OnlyRealTimePassesWhileTheScaleIsZero) {
    actor->StartRoutine(Note(WaitSeconds(0.5f), "scaled"));
    actor->StartRoutine(Note(WaitRealSeconds(0.5f), "real"));
    Time::SetScale(0);
    RunSeconds(1);
    EXPECT_THAT(steps, ElementsAre("real"));

    // At scale 5, half a scaled second takes a tenth of a real one: the wait must outlast five
    // frames and be over by the seventh.
    Time::SetScale(5);
    RunFrames(5);
    EXPECT_THAT(steps, ElementsAre("real"));
    RunFrames(2);
    EXPECT_THAT(steps, ElementsAre("real", "scaled"));
}

TEST_F(RoutineTest, EndOfFrameComesAfterDrawing) {
    App().AddSystem(Phase::Draw, [&] { steps.emplace_back("draw"); });
    // Started first but expected last: the kind of wait decides the order, not the order of
    // starting.
    actor->StartRoutine(Note(EndOfFrame(), "end"));
    actor->StartRoutine(Note(NextFrame(), "next"));
    RunFrames(1);
    EXPECT_THAT(steps, ElementsAre("next", "draw", "end"));
}

TEST_F(RoutineTest, WaitsForConditionsCompletionsAndOtherRoutines) {
    bool ready = false;
    const Completion<int> answer;
    const RoutineHandle first = actor->StartRoutine(Note(WaitUntil([&] { return ready; }), "condition"));
    actor->StartRoutine(Note(first, "routine"));
    actor->StartRoutine(Note(answer, "completion"));
    RunFrames(2);
    EXPECT_THAT(steps, IsEmpty());

    ready = true;
    answer.Callback()(7);
    // The first result stands; this second call must neither replace the 7 nor resume the waiter
    // again.
    answer.Callback()(8);
    RunFrames(1);
    // "routine" is there after the same single frame as "condition", so waiting on a handle costs
    // no extra frame once the awaited routine ends.
    EXPECT_THAT(steps, ElementsAre("condition", "routine", "completion"));
    EXPECT_EQ(answer.Result(), 7);
}

TEST_F(RoutineTest, AnErrorEndsOnlyItsOwnRoutineAndNamesTheObject) {
    actor->StartRoutine(NoteDoubled(-1));
    actor->StartRoutine(NoteDoubled(21));
    RunFrames(1);
    EXPECT_THAT(steps, ElementsAre("42"));
    EXPECT_THAT(App().TakeErrors(), ElementsAre("Actor (Actor): negative"));
}

TEST_F(RoutineTest, EveryWayOfStoppingHolds) {
    const std::function<void(Ref<Actor>)> stops[] = {
        [](Ref<Actor> owner) { owner->StopRoutine("beat"); },
        [](Ref<Actor> owner) { owner->StopAllRoutines(); },
        [](Ref<Actor> owner) { Destroy(owner->GetObject()); },
        [](Ref<Actor> owner) {
            // Switching straight back on must not revive the routine.
            owner->GetObject()->SetActive(false);
            owner->GetObject()->SetActive(true);
        },
    };
    for (const auto& stop : stops) {
        int beats = 0;
        const Ref<Actor> owner = MakeActor();
        const RoutineHandle handle = owner->StartRoutine(owner->Forever(&beats), "beat");
        stop(owner);
        // Destroy takes effect while a frame runs, so the count may still move in this one and is
        // read after it.
        RunFrames(1);
        const int beatsAtStop = beats;
        RunFrames(3);
        EXPECT_EQ(beats, beatsAtStop);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(RoutineTest, StoppedFromInsideItGoesOnToItsNextWaitAndItsCallerNeverResumes) {
    // A running coroutine can be stopped only where it suspends, so the step after the stop is
    // still recorded. Its next wait then does not return, and Note, which awaits it, does not get
    // to add "caller".
    actor->StartRoutine(Note(StopFromInside(), "caller"));
    RunFrames(3);
    EXPECT_THAT(steps, ElementsAre("after the stop"));
}

TEST_F(RoutineTest, ACallbackThatComesAfterTheStopIsHarmless) {
    std::function<void()> late;
    {
        const Completion closed;
        late = closed.Callback();
        actor->StartRoutine(Note(closed, "closed"));
    }
    actor->StopAllRoutines();
    RunFrames(1);
    late();
    RunFrames(1);
    EXPECT_THAT(steps, IsEmpty());
}

TEST_F(RoutineTest, TheCallerGoesOnWhenTheAwaitedRoutinesComponentIsDestroyed) {
    int beats = 0;
    const Ref<Actor> other = MakeActor();
    // Note runs on actor but awaits a coroutine whose body belongs to other. Losing other has to
    // count as the end of the wait, or Note would hang for good.
    actor->StartRoutine(Note(other->Forever(&beats), "went on"));
    Destroy(other->GetObject());
    RunFrames(3);
    EXPECT_THAT(steps, ElementsAre("went on"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnError) {
    actor->GetObject()->SetActive(false);
    EXPECT_FALSE(actor->StartRoutine(Note(NextFrame(), "ran")).IsRunning());
    EXPECT_THAT(App().TakeErrors(), ElementsAre(HasSubstr("inactive")));
}

TEST_F(RoutineTest, SubscriptionsEndWithTheirOwnerEvenWhileTheEventIsRaised) {
    Event<int> event;
    const Ref<Actor> destroyed = MakeActor();
    const Ref<Actor> leaver = MakeActor();
    event.Subscribe(destroyed, [&](int) { steps.emplace_back("destroyed"); });
    // Leaves two traps in the middle of a raise: a later subscriber is removed before its turn,
    // and the handler then throws. The last handler must still get its 5.
    event.Subscribe(actor, [&](int) {
        event.Unsubscribe(leaver);
        throw Error("handler failed");
    });
    event.Subscribe(leaver, [&](int) { steps.emplace_back("left"); });
    event.Subscribe(actor, [&](int number) { steps.push_back(std::to_string(number)); });
    auto owned = Owned(destroyed.Get(), [&] { steps.emplace_back("owned"); });
    Destroy(destroyed->GetObject());
    RunFrames(1);

    event.Raise(5);
    owned();
    EXPECT_THAT(steps, ElementsAre("5"));
    EXPECT_THAT(App().TakeErrors(), ElementsAre(HasSubstr("handler failed")));
}

}  // namespace
}  // namespace engine
