/*
 * Plays one cut-scene timeline with four kinds of track and checks what its clips leave behind.
 * The fixture spawns the scene and holds its player, camera and prop; the tests run simulated
 * seconds and read state after each stretch. One test lets the cut-scene end itself through a call
 * clip, the other stops it from outside.
 */
#include "engine/timeline/timeline.h"

#include "engine/camera/virtual_camera.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

/// Ends as a cut-scene does: by deactivating the player from within its own last clip.
class TestCut : public Component {
public:
    void End() {
        // Adds 1 if the player is still playing at the call and 0 if not, so a total of 1 means
        // exactly one call came in mid-play.
        endsWhilePlaying += GetComponent<TimelinePlayer>()->IsPlaying();
        GetObject()->SetActive(false);
    }

    int endsWhilePlaying = 0;
};
REGISTER_TYPE(TestCut, Component, End)

class TimelineTest : public EngineTest {
public:
    // The activation clips stand latest first and meet at 1 s. The camera clip would run to 3 s,
    // past the call at 2 s, so its undoing has to come from the cut being ended.
    Ref<Object> cut = Spawn(R"(
TestCut: {}
TimelinePlayer: {}
Timeline:
  tracks:
    - CallTrack: {clips: [{start: 2, call: TestCut.End}]}
    - CameraTrack: {clips: [{start: 0, duration: 3, camera: Shot}]}
    - ActivationTrack: {clips: [{start: 1, duration: 0.5, object: Prop}, {start: 0.5, duration: 0.5, object: Prop}]}
    - MoveTrack: {clips: [{start: 0.001, duration: 0.001, target: Prop, to: [4, 0, 0]}]}
children:
  Shot: {VirtualCamera: {priority: -1}}
  Prop: {active: false})");
    Ref<TimelinePlayer> player = cut->GetComponent<TimelinePlayer>();
    Ref<VirtualCamera> shot = cut->GetComponentInChildren<VirtualCamera>();
    Ref<Transform> prop = cut->GetTransform()->Find("Prop");
};

TEST_F(TimelineTest, PlaysEveryClipInTimeAndMayBeEndedByOne) {
    player->Play();
    RunSeconds(0.25f);
    EXPECT_GT(shot->priority, 99);
    EXPECT_EQ(prop->LocalPosition().x, 4) << "a clip shorter than a frame still plays";
    EXPECT_FALSE(prop->GetObject()->IsActiveSelf());
    // At 1.25 s the earlier activation clip has ended and the later one has begun. The end of the
    // one must not switch off what the start of the other switched on.
    RunSeconds(1);
    EXPECT_TRUE(prop->GetObject()->IsActiveSelf());
    RunSeconds(1);
    EXPECT_EQ(cut->GetComponent<TestCut>()->endsWhilePlaying, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(shot->priority, -1);
}

TEST_F(TimelineTest, StoppingUndoesRunningClipsAndSkipsTheRest) {
    player->Play();
    // 0.75 s lies inside both the camera clip and the activation clip from 0.5 to 1 s, so Stop has
    // two running clips to undo.
    RunSeconds(0.75f);
    player->Stop();
    RunSeconds(3);
    EXPECT_EQ(shot->priority, -1);
    EXPECT_FALSE(prop->GetObject()->IsActiveSelf());
    EXPECT_EQ(cut->GetComponent<TestCut>()->endsWhilePlaying, 0);
}

}  // namespace
}  // namespace engine
