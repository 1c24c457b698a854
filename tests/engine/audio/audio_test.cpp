/*
 * Checks which voices the audio system reports and how loud each one is, without needing to hear
 * them. Tests spawn sources and listeners from YAML, then read the voice list or the source's own
 * state after time or settings change.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using AudioTest = EngineTest;

// Volumes come in the order of the voice list, and silenced voices stay in it as 0.
std::vector<float> HeardVolumes() {
    std::vector<float> volumes;
    for (const Voice& voice : Audio::Voices()) volumes.push_back(voice.volume);
    return volumes;
}

TEST_F(AudioTest, AClipEndsOnUnscaledTimeAndALoopGoesRound) {
    const auto once = Spawn("AudioSource: {clip: {length: 1}, playOnEnable: true}")->GetComponent<AudioSource>();
    const auto loop =
        Spawn("AudioSource: {clip: {length: 1}, playOnEnable: true, loop: true}")->GetComponent<AudioSource>();
    // Game time stands still from here, so only unscaled time can end the clip.
    Time::SetScale(0);

    RunSeconds(0.9f);
    EXPECT_TRUE(once->IsPlaying());
    // At 1.25 seconds the single clip is over, and the loop is 0.25 into its second round.
    RunSeconds(0.35f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_NEAR(loop->PlaybackTime(), 0.25f, 0.001f);
}

TEST_F(AudioTest, PlayRestartsButOneShotsOverlapAndAllEndWithTheObject) {
    const auto source = Spawn("AudioSource: {clip: {length: 1}, volume: 0.5}")->GetComponent<AudioSource>();
    source->Play();
    source->PlayOneShot(source->clip, 0.5f);
    source->Play();
    // The second Play replaced the first voice and joined the list after the one-shot, whose
    // volume is 0.5 times 0.5.
    EXPECT_THAT(HeardVolumes(), ElementsAre(0.25f, 0.5f));

    source->GetObject()->SetActive(false);
    // Playing on an inactive object must add no voice.
    source->Play();
    EXPECT_THAT(HeardVolumes(), IsEmpty());
}

TEST_F(AudioTest, TheListenerSilencesEverythingButWhatIgnoresIt) {
    Spawn("AudioSource: {clip: {length: 9}, playOnEnable: true}");
    const auto music = Spawn("AudioSource: {clip: {length: 9}, playOnEnable: true, ignoreListenerVolume: true}");
    const auto listener = Spawn("AudioListener: {}")->GetComponent<AudioListener>();

    AudioListener::SetVolume(0.5f);
    EXPECT_THAT(HeardVolumes(), ElementsAre(0.5f, 1));
    // Switching the listener off silences what depends on it, while the music keeps its full
    // volume until it is muted itself.
    listener->SetEnabled(false);
    EXPECT_THAT(HeardVolumes(), ElementsAre(0, 1));
    music->GetComponent<AudioSource>()->mute = true;
    EXPECT_THAT(HeardVolumes(), ElementsAre(0, 0));
}

TEST_F(AudioTest, ANamedSoundIsAPackedEffectAndAWrongNameIsRecorded) {
    Audio::PlayNamed("ErrorMessage");
    Audio::PlayNamed("");
    EXPECT_THAT(App().Errors(), IsEmpty());
    Audio::PlayNamed("NoSuchSound");
    // The error carries the name in its lower-case, hyphenated form.
    EXPECT_THAT(App().TakeErrors(), ElementsAre(HasSubstr("no-such-sound")));

    const auto voices = Audio::Voices();
    // The failed name leaves no voice behind.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(voices[0].file));
}

}  // namespace
}  // namespace engine
