/*
 * Checks the life of objects and components, their transforms, and the loading of scenes. A
 * Witness writes each callback it gets into the Diary as the object's name and a word, and Seen
 * hands over the lines and empties the list, so a check covers what happened since the last call.
 * Destroy, Load and Unload take effect while frames run, which is why RunFrames stands between a
 * request and its check.
 */
#include "engine/scene/scenes.h"
#include "engine/scene/world.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Diary {
    std::vector<std::string> lines;
};

class Witness : public Component {
public:
    // Called after the "update" line is written, so a function that throws still leaves its trace.
    std::function<void()> onUpdate;
    /// Turns down the window's close, as a game whose save was refused does.
    bool staysOpen = false;

private:
    void Note(const char* what) { App().Service<Diary>().lines.push_back(GetObject()->Name() + " " + what); }

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // Asks to stay open from within the pause, since Close pauses the components first and then
    // looks whether one of them objected.
    void OnPause(bool paused) override {
        Note(paused ? "pause" : "resume");
        if (paused && staysOpen) App().StayOpen();
    }
    void OnUpdate() override {
        Note("update");
        if (onUpdate) onUpdate();
    }
};

// Spawn's texts refer to the component by this name.
REGISTER_TYPE(Witness, Component)

class SceneTest : public EngineTest {
public:
    static std::vector<std::string> Seen() { return std::exchange(App().Service<Diary>().lines, {}); }
};

TEST_F(SceneTest, CallbacksComeInTheirOrderFromCreationToDestruction) {
    const Ref<Object> a =
        Spawn("{name: A, Witness: {}, children: {B: {Witness: {enabled: false}}, C: {active: false, Witness: {}}}}");
    // B's component is disabled, so it is created but not enabled; C's object is inactive, so it
    // does not even get its create. Start waits for the first frame.
    EXPECT_THAT(Seen(), ElementsAre("A create", "B create", "A enable"));
    RunFrames(2);
    EXPECT_THAT(Seen(), ElementsAre("A start", "A update", "A late", "A update", "A late"));

    // Pausing tells the components but does not halt their frames: no resume follows, yet the last
    // frame below still brings A's update and late.
    App().SetPaused(true);
    a->SetActive(false);
    RunFrames(1);
    a->SetActive(true);
    EXPECT_THAT(Seen(), ElementsAre("A pause", "A disable", "A enable"));

    const Ref<Transform> child = a->GetTransform()->Find("C");
    Destroy(a);
    // Asking twice must give one destroy. The object stays valid until the frame has run, and
    // still gets its update there.
    Destroy(a);
    EXPECT_TRUE(a);
    RunFrames(1);
    // B was never enabled and so gets destroy without disable; C was never created and gets
    // nothing.
    EXPECT_THAT(Seen(), ElementsAre("A update", "A late", "A disable", "A destroy", "B destroy"));
    EXPECT_FALSE(child);
}

TEST_F(SceneTest, TheWindowsCloseQuitsUnlessAComponentAsksToStayOpenWhileItPauses) {
    const Ref<Witness> witness = Spawn("{name: A, Witness: {}}")->GetComponent<Witness>();
    RunFrames(1);
    Seen();
    witness->staysOpen = true;
    EXPECT_TRUE(App().Close());
    EXPECT_FALSE(App().IsQuitting());
    EXPECT_THAT(Seen(), ElementsAre("A pause", "A resume"));

    // staysOpen is still set here, so this pause also calls StayOpen. That request must lapse and
    // not hold back the Close below.
    App().SetPaused(true);
    App().SetPaused(false);
    witness->staysOpen = false;
    EXPECT_FALSE(App().Close()) << "a minimise that stayed open does not hold the next close";
    EXPECT_TRUE(App().IsQuitting());
    EXPECT_THAT(Seen(), ElementsAre("A pause", "A resume", "A pause"));
}

TEST_F(SceneTest, AHandleStaysEmptyWhenItsSlotIsUsedAgain) {
    const Ref<Object> gone = Object::Create("Gone");
    Destroy(gone);
    RunFrames(1);
    const Ref<Object> survivor = Object::Create("Survivor");
    EXPECT_FALSE(gone);
    EXPECT_THROW(gone->Name(), Error);

    Restart();
    // Several objects, so that the survivor's old slot is likely taken again in the new world; its
    // handle must not find the newcomer.
    for (int i = 0; i < 4; ++i) Object::Create("Other");
    EXPECT_FALSE(survivor);
}

TEST_F(SceneTest, ACallbackMayFailOrSwitchOthersOffWithoutHarmingTheFrame) {
    const auto a = Object::Create("A")->AddComponent<Witness>();
    const auto b = Object::Create("B")->AddComponent<Witness>();
    Object::Create("C")->AddComponent<Witness>();
    RunFrames(1);
    Seen();
    a->onUpdate = [b] {
        b->SetEnabled(false);
        throw Error("oops");
    };
    RunFrames(1);
    // B is switched off before its turn and so misses update and late in this very frame, while A,
    // which threw, still gets its late.
    EXPECT_THAT(Seen(), ElementsAre("A update", "B disable", "C update", "A late", "C late"));
    EXPECT_THAT(App().TakeErrors(), ElementsAre("A (Witness): oops"));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndChildrenFollowTheirParent) {
    const auto parent = Spawn("{position: [10, 0, 0], rotation: [0, 90, 0], scale: 2}")->GetTransform();
    const auto child = Spawn("{position: [12, 0, 0]}")->GetTransform();
    child->SetParent(parent);
    // The child is 2 along world x from the parent. Undoing the quarter turn makes that local z,
    // and dividing by the scale of 2 leaves 1: (0, 0, 1).
    EXPECT_LT(Distance(child->LocalPosition(), {0, 0, 1}), 1e-4f);
    EXPECT_LT(Distance(child->Forward(), Vec3::Forward()), 1e-4f);
    EXPECT_EQ(child->WorldScale(), Vec3::One());

    parent->SetPosition({0, 5, 0});
    // The offset of (2, 0, 0) is unchanged, so the parent's (0, 5, 0) puts the child at (2, 5, 0).
    EXPECT_LT(Distance(child->Position(), {2, 5, 0}), 1e-4f);
    // The parent would become its own descendant.
    EXPECT_THROW(parent->SetParent(child), Error);
}

TEST_F(SceneTest, AHeldSceneWaitsAndThenReplacesAllButWhatIsKept) {
    AddDocument("/scenes/test/First", "children: {Old: {}, Kept: {}}");
    AddDocument("/scenes/test/Second", "children: {New: {Witness: {}}}");
    Scenes& scenes = App().GetScenes();
    scenes.Load("test/First");
    RunFrames(2);
    const std::vector<Ref<Object>> first = RootObjects();
    KeepAcrossScenes(first.at(1));

    const auto load = scenes.Load("test/Second");
    load->allowActivation = false;
    // More frames than the load needs, to show that it stops at kReady and creates nothing until
    // it is allowed to.
    RunFrames(5);
    EXPECT_EQ(load->progress, SceneOperation::kReady);
    EXPECT_THAT(Seen(), IsEmpty());

    load->allowActivation = true;
    RunFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_THAT(Seen(), ElementsAre("New create", "New enable"));
    EXPECT_FALSE(first[0]);
    EXPECT_TRUE(first[1]);
}

TEST_F(SceneTest, AnAdditiveSceneComesAndGoesWithoutLeavingAnything) {
    AddDocument("/scenes/test/Room", "children: {Tree: {children: {Leaf: {}}}}");
    const Ref<Object> bystander = Object::Create("Bystander");
    const std::size_t before = App().GetWorld().ObjectCount();
    App().GetScenes().Load("test/Room", SceneMode::Additive);
    RunFrames(2);
    // Tree and its child Leaf make two.
    EXPECT_EQ(App().GetWorld().ObjectCount(), before + 2);

    App().GetScenes().Unload("test/Room");
    RunFrames(1);
    EXPECT_EQ(App().GetWorld().ObjectCount(), before);
    EXPECT_TRUE(bystander);
    EXPECT_THROW(App().GetScenes().Load("test/Nowhere"), Error);
}

}  // namespace
}  // namespace engine
