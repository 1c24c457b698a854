/*
 * Runs the real mixer against SDL's disk driver and judges it by the samples that land in a file.
 * The fixture sets the environment first, so a test must create its Speaker afterwards. Tests
 * write sound files of one constant level, pass voice lists to the speaker repeatedly and wait for
 * the output to reach an expected level.
 */
#include "engine/audio/speaker.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/base/files.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

/// Mixes into a file in place of a sound card. Its sounds are steady levels, so any sample shows what was playing.
class SpeakerTest : public testing::Test {
protected:
    SpeakerTest() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1);
    }
    // Later tests in the same process would otherwise inherit the disk driver.
    ~SpeakerTest() override { unsetenv("SDL_AUDIODRIVER"); }

    // Writes stereo float samples, so the vector holds two for each frame. The file is named after
    // its level, and asking for the same level again overwrites it.
    std::filesystem::path Steady(float level) const {
        const auto file = folder.Path() / (std::to_string(level) + ".wav");
        SF_INFO format{.samplerate = 44100, .channels = 2, .format = SF_FORMAT_WAV | SF_FORMAT_FLOAT};
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &format);
        const std::vector<float> samples(2 * kSoundFrames, level);
        sf_writef_float(out, samples.data(), kSoundFrames);
        sf_close(out);
        return file;
    }

    // Reads the whole output so far as floats. A file that does not exist yet gives no samples,
    // and a float that is only partly written at the end is left out.
    std::vector<float> Mixed() const {
        const std::string bytes = ReadWholeFile(output).value_or("");
        std::vector<float> samples(bytes.size() / sizeof(float));
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    /// Whether it comes to hold before the mixer has written two seconds more of sound, by the sound's own clock: a
    /// busy machine only makes the mixer write them later. The count of tries only ends a mixer that writes nothing.
    template <class Condition>
    bool PlayUntil(Speaker& speaker, const std::vector<Voice>& voices, Condition holds) const {
        // Two seconds of two channels at 44100 frames a second, which is 176400 samples.
        constexpr std::size_t kPatience = 2 * 2 * 44100;
        const std::size_t start = Mixed().size();
        for (int tries = 0; tries < 20'000; ++tries) {
            speaker.Update(voices);
            const auto mixed = Mixed();
            // Conditions look at the last sample, so they must not see an empty mix. The check
            // comes before the patience test, so the latest output still counts.
            if (!mixed.empty() && holds(mixed)) return true;
            if (mixed.size() > start + kPatience) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool SettlesAt(Speaker& speaker, const std::vector<Voice>& voices, float level) const {
        return PlayUntil(speaker, voices, [&](const auto& mixed) { return std::abs(mixed.back() - level) < 0.002f; });
    }

    static constexpr int kSoundFrames = 5000;
    TemporaryFolder folder;
    // Built from the folder, so it has to be declared after it.
    std::filesystem::path output = folder.Path() / "mixed.raw";
};

TEST_F(SpeakerTest, MixesVoicesAtTheirVolumesAndFollowsChanges) {
    Speaker speaker;
    ASSERT_TRUE(speaker.IsOpen());
    Voice first{.id = 1, .file = Steady(0.4f), .volume = 0.5f, .loop = true};
    const Voice second{.id = 2, .file = Steady(0.1f), .loop = true};
    const Voice missing{.id = 3, .file = folder.Path() / "missing.ogg"};
    const Voice loud{.id = 4, .file = Steady(0.9f), .loop = true};

    // 0.4 at half volume plus 0.1 gives 0.3; the voice whose file is missing adds nothing and does
    // not stop the others.
    EXPECT_TRUE(SettlesAt(speaker, {first, second, missing}, 0.3f));
    first.volume = 1;
    EXPECT_TRUE(SettlesAt(speaker, {first, second}, 0.5f));
    EXPECT_TRUE(SettlesAt(speaker, {first, loud}, 0.989f)) << "a sum of 1.3 is bent under full scale";
    // Looping voices end once they are no longer listed.
    EXPECT_TRUE(SettlesAt(speaker, {}, 0));
}

TEST_F(SpeakerTest, AShortSoundIsHeardWholeAndOnceHoweverBrieflyItIsListed) {
    Speaker speaker;
    const Voice blow{.id = 1, .file = Steady(0.25f), .secondsLeft = 0.1f};
    // The only update that lists the sound; the later ones pass an empty list and must not cut it
    // off.
    speaker.Update({blow});

    // 0.25 is exact in binary, so equality is reliable here. Dividing by two turns samples into
    // frames.
    const auto heardFrames = [](const auto& mixed) { return std::count(mixed.begin(), mixed.end(), 0.25f) / 2; };
    ASSERT_TRUE(PlayUntil(speaker, {}, [&](const auto& mixed) { return heardFrames(mixed) > 0 && mixed.back() == 0; }));
    // Fewer frames would mean that the sound was cut, more that it was played again.
    EXPECT_EQ(heardFrames(Mixed()), kSoundFrames);
}

TEST_F(SpeakerTest, NoDeviceMeansSilence) {
    // Replaces the fixture's driver, and so has to happen before the Speaker is created.
    setenv("SDL_AUDIODRIVER", "none-at-all", 1);
    Speaker speaker;
    EXPECT_FALSE(speaker.IsOpen());
    speaker.Update({{.id = 1, .file = Steady(0.5f)}});
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace engine
