/*
 * Judges the music source by the voices the audio engine is really playing, not by its own fields.
 * Each test begins with "title" playing, requests a change, lets time pass and compares the tracks
 * and volumes heard. SetMusic fades the old track out before the next comes in, whereas
 * ChangeMusic overlaps the two.
 */
#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "game/core/music_audio_source.h"
#include "game/gamedata/game_data_manager.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pair;

// The tolerance absorbs the frame steps in which a fade moves.
auto Track(const std::string& key, float volume) {
    return Pair(key, FloatNear(volume, 0.02f));
}

class MusicTest : public EngineTest {
protected:
    MusicTest() {
        GameDataManager& data = GameDataManager::Instance();
        // Only "title" peaks below 1, so the expected volumes reveal whether a track's own maximum
        // was applied.
        for (auto& entry : data.assetData->musicDatas) entry.maxVolume = entry.key == "title" ? 0.8f : 1;
        data.CreateMusicAudio();
        music = data.MusicAudio;
        music->ChangeMusic("title", 0);
    }

    // The map sorts by file name, so expectations list tracks alphabetically whatever order they
    // started in.
    static std::map<std::string, float> Heard() {
        std::map<std::string, float> heard;
        for (const Voice& voice : Audio::Voices()) heard[voice.file.stem()] = voice.volume;
        return heard;
    }

    Ref<MusicAudioSource> music;
};

TEST_F(MusicTest, SetMusicFadesOutBeforeItFadesIn) {
    music->SetMusic("lose", 2);
    RunSeconds(1);
    // Halfway through the 2 seconds "title" is at 0.8 / 2 = 0.4, and "lose" is not heard yet.
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0.4f)));
    RunSeconds(1.25f);
    EXPECT_THAT(Heard(), ElementsAre(Track("lose", 1)));

    music->SetMusic("title", 0);
    // Even with a time of 0 the new track enters silent and rises over a short moment.
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0)));
    RunSeconds(0.2f);
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0.8f)));
}

TEST_F(MusicTest, ACrossFadeEndsWithOneTrackWhateverInterruptsIt) {
    music->ChangeMusic("move-1", 1);
    RunSeconds(0.5f);
    EXPECT_THAT(Heard(), ElementsAre(Track("move-1", 0.5f), Track("title", 0.4f)));

    // Interrupts the cross-fade while two tracks sound; both must go, and the new one settles at
    // its maximum of 1 times the level 0.5.
    music->ChangeMusic("battle-1", 0.5f);
    music->SetVolume(0.5f, 0.1f);
    RunSeconds(1);
    EXPECT_THAT(Heard(), ElementsAre(Track("battle-1", 0.5f)));
}

TEST_F(MusicTest, ATrackWaitingForItsTurnGivesWayToALaterRequest) {
    music->SetMusic("lose", 2);
    RunSeconds(1);
    // "lose" is still waiting for "title" to fade out, so this request must cancel it before it is
    // ever heard.
    music->ChangeMusic("battle-1", 0.5f);
    RunSeconds(3);
    EXPECT_THAT(Heard(), ElementsAre(Track("battle-1", 1)));
}

TEST_F(MusicTest, OnlyTheMusicSwitchSilencesItAndTheLevelSurvives) {
    // Neither the listener's volume nor a halted clock may affect the music: 0.8 * 0.5 = 0.4 is
    // heard without a frame being run.
    AudioListener::SetVolume(0);
    Time::SetScale(0);
    music->SetVolume(0.5f, 1);
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0.4f)));
    music->SetMasterVolume(0);
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0)));
    music->SetMasterVolume(1);
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0.4f)));

    // Written straight to the field, so a track started afterwards has to pick the value up by
    // itself.
    music->masterVolume = 0;
    music->ChangeMusic("search", 0);
    EXPECT_THAT(Heard(), ElementsAre(Track("search", 0)));
}

TEST_F(MusicTest, StopCompletesEvenWhilePausedOrSilent) {
    int completed = 0;
    Time::SetScale(0);
    // Adds one only if the music has already stopped when the callback runs.
    music->Stop(0.15f, [&] { completed += !music->IsPlaying(); });
    EXPECT_EQ(completed, 0);
    RunSeconds(0.2f);
    EXPECT_THAT(Heard(), IsEmpty());
    // With nothing left to fade, the callback comes before Stop returns.
    music->Stop(0.15f, [&] { ++completed; });
    EXPECT_EQ(completed, 2);
}

TEST_F(MusicTest, AnUnknownKeyIsRecordedAndTheTrackPlaysOn) {
    music->ChangeMusic("battle-99", 0);
    EXPECT_THAT(App().TakeErrors(), ElementsAre(testing::HasSubstr("battle-99")));
    EXPECT_THAT(Heard(), ElementsAre(Track("title", 0.8f)));
}

}  // namespace
}  // namespace game
