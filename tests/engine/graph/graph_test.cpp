/*
 * Runs small state graphs, written as YAML, and checks the variables, state names and errors they
 * leave behind. Start spawns a GraphRunner with the variables n, copy and target; a test then
 * advances time or frames and reads the runner. The two actions registered here are named in the
 * graphs just like Wait or Add. The last test spawns nothing and only loads faulty Graph
 * documents.
 */
#include "engine/graph/graph_runner.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// Grows a transform, or fails when it has none.
class TestGrow : public GraphAction {
public:
    Var<Ref<Transform>> target{"target"};
    FIELDS(target)

private:
    void OnEnter() override {
        Get(target)->SetLocalScale(2);
        Finish();
    }
};
REGISTER_TYPE(TestGrow, GraphAction)

class TestSwitchOff : public GraphAction {
    void OnEnter() override { FinishAfter(SwitchOff()); }
    Routine SwitchOff() {
        // The wait keeps the action unfinished past the frame that enters it, so the runner is
        // disabled by a routine that its own graph is still waiting for.
        co_await NextFrame();
        GetObject()->GetComponent<GraphRunner>()->SetEnabled(false);
    }
};
REGISTER_TYPE(TestSwitchOff, GraphAction)

class GraphTest : public EngineTest {
public:
    Ref<GraphRunner> Start(const std::string& states) {
        return Spawn("GraphRunner: {graph: {variables: {n: 0, copy: null, target: null}, states: " + states + "}}")
            ->GetComponent<GraphRunner>();
    }
};

TEST_F(GraphTest, LoopsBranchesAndEnds) {
    // Each pass waits 0.1 s and adds 1, so n is 1 at 0.15 s. Once n is 3, Compare no longer jumps
    // back and the graph runs on into Done.
    const auto runner = Start(R"({
        Count: [Wait: 0.1, Add: n, Compare: {value: n, to: 3, less: Count}],
        Done: [[Set: {variable: copy, value: n}], null]})");
    RunSeconds(0.15f);
    EXPECT_EQ(runner->GetVariable<int>("n"), 1);
    RunSeconds(1);
    EXPECT_EQ(runner->GetVariable<int>("copy"), 3);
    EXPECT_EQ(runner->StateName(), "");
}

TEST_F(GraphTest, ActionsStartedTogetherAreAllAwaitedUnlessAnEventLeaves) {
    // Add and the short Wait end early, but Wait: 1 holds Busy until a full second has passed. The
    // waits of 9 keep the end states current long enough to be read.
    const std::string states = R"({
        Busy: {together: [Wait: 1, Add: n, Wait: 0.1], next: Done, on: {alarm: Fled}},
        Fled: [Wait: 9], Done: [Wait: 9]})";
    const auto patient = Start(states);
    const auto alarmed = Start(states);
    RunSeconds(0.5f);
    EXPECT_EQ(patient->GetVariable<int>("n"), 1);
    EXPECT_EQ(patient->StateName(), "Busy");
    alarmed->SendEvent("alarm");
    RunSeconds(1);
    EXPECT_EQ(patient->StateName(), "Done");
    EXPECT_EQ(alarmed->StateName(), "Fled");
}

TEST_F(GraphTest, AnObjectStandsForItsComponentsAndAFaultDoesNotBlockTheGraph) {
    const Ref<Object> target = Object::Create("Target");
    Start("{Only: [TestGrow]}")->SetVariable("target", target);
    // Here target stays null, so TestGrow fails; Add must still run, and exactly one error is
    // left.
    const auto aimless = Start("{Only: [TestGrow, Add: n]}");
    RunFrames();
    EXPECT_EQ(target->GetTransform()->LocalScale().x, 2);
    EXPECT_EQ(aimless->GetVariable<int>("n"), 1);
    EXPECT_EQ(App().TakeErrors().size(), 1u);
}

TEST_F(GraphTest, SwitchedOffFromInsideItStopsAndStartsAfreshWhenEnabled) {
    // Had the graph run on after the switch, the last action would have added 10. Disabling also
    // puts n back to 0, so the 1 seen later comes from a fresh start.
    const auto runner = Start("{Only: [Add: n, TestSwitchOff, Add: {variable: n, amount: 10}]}");
    RunFrames(5);
    ASSERT_FALSE(runner->IsEnabled());
    EXPECT_EQ(runner->GetVariable<int>("n"), 0);
    runner->SetEnabled(true);
    RunFrames();
    EXPECT_EQ(runner->GetVariable<int>("n"), 1);
}

TEST_F(GraphTest, ALoopThatNeverWaitsIsOneError) {
    Start("{Spin: [Add: n, Goto: Spin]}");
    RunFrames(3);
    EXPECT_THAT(App().TakeErrors(), ElementsAre(HasSubstr("without ever waiting")));
}

TEST_F(GraphTest, UnknownNamesAreRejectedWithTheirLineAndARemedy) {
    const std::pair<std::string, std::string> cases[] = {
        {"[Wiat: 1]", "'Wait'"},      {"[Wait: {secnds: 1}]", "'seconds'"},
        {"[Add: cuont]", "'count'"},  {"[Compare: {less: Strat}]", "'Start'"},
        {"{next: Strat}", "'Start'"}, {"{on: {hit: Strat}}", "'Start'"},
    };
    int number = 0;
    for (const auto& [state, remedy] : cases) {
        const std::string path = "/test/graph" + std::to_string(++number);
        // Start stands on the fourth line of the document, which is the line the error must name.
        AddDocument(path, "asset: Graph\nvariables: [count]\nstates:\n  Start: " + state);
        EXPECT_THAT([&] { App().GetContent().Load<Graph>(path); },
                    testing::ThrowsMessage<Error>(AllOf(HasSubstr(".yaml:4:"), HasSubstr(remedy))))
            << state;
    }
}

}  // namespace
}  // namespace engine
