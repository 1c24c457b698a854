/*
 * Follows music from its text form to finished samples. The first tests read single lines and
 * beats into notes, the next one checks that mistakes in a sheet are reported with their place,
 * and the rest measure waves mixed from small sheets for length, loudness, peak and the join of
 * the loop.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/yaml.h"
#include "pack/sound/mixdown.h"
#include "pack/sound/sheet.h"

namespace pack::sound {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<int> Keys(const Phrase& phrase) {
    std::vector<int> keys;
    for (const auto& note : phrase.notes) keys.push_back(note.key);
    return keys;
}

// Mixes the first recipe of the sheet only; `at` throws when the sheet has none.
Wave Render(const std::string& yaml) {
    return Mixdown(ReadSheet(engine::ParseYaml(yaml, "test.yaml")).at(0).recipe);
}

TEST(Notation, NotesKeepTheirOctaveAndRestsTakeTime) {
    // A note without a length takes one step and one without an octave keeps the last: 2 + 1 + 1
    // for the rest puts the chord at 4, and .5 + 1 more end the line at 5.5.
    const Phrase phrase = ReadLine("bb3:2 b r c#5+e:.5! g", {}, 4);
    EXPECT_THAT(Keys(phrase), ElementsAre(58, 59, 73, 76, 79));
    EXPECT_EQ(phrase.notes[3].start, 4);
    EXPECT_TRUE(phrase.notes[3].isAccented);
    EXPECT_EQ(phrase.length, 5.5);
}

TEST(Notation, APatternRepeatsAndFollowsTheChords) {
    const Harmony harmony = ReadChords("Am C-Bb", 4);
    // The two-step pattern is played four times over eight steps, twice on Am and once each on C
    // and Bb. The tenth follows the chord: 15 semitones above A, but 16 above C and Bb.
    EXPECT_THAT(Keys(ReadLine("1 10", harmony, 3)), ElementsAre(45, 60, 45, 60, 48, 64, 46, 62));
    EXPECT_THAT(Keys(ReadLine("x:4", harmony, 4)), ElementsAre(57, 60, 64, 60, 64, 55));
    // The first bar is written two steps short, yet the second still begins at step 4, so its x
    // falls on 4 + 1 = 5.
    EXPECT_EQ(ReadBeat("x. | .x..", harmony, 36).notes.at(1).start, 5);
}

TEST(Sheet, ASlipIsReportedWithItsLine) {
    const std::string head = "tempo: 120\nform: A\nsections: {A: {chords: C G}}\ntracks:\n  - ";
    const std::pair<std::string, std::string> slips[] = {
        {"{play: flute, line: 'c:8 | d:7'}", "has 7 steps, not 8"},
        {"{play: flute, line: 'c:5'}", "does not end with"},
        {"{play: flute, line: 'h4'}", "is no note"},
        {"{play: flute, line: 'c:0'}", "no number above 0"},
        {"{play: flute, line: ''}", "is empty"},
        {"{play: flute, line: c, in: [2]}", "never plays"},
        {"{play: flute, line: c, volume: 2}", "volume"},
        {"{play: kazoo, line: c}", "unknown instrument"},
        {"{drum: kick, beat: x-x-}", "x, X and dots"},
    };
    for (const auto& [track, complaint] : slips) {
        try {
            ReadSheet(engine::ParseYaml(head + track, "test.yaml"));
            ADD_FAILURE() << track << " was accepted";
        } catch (const engine::DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(complaint));
            EXPECT_THAT(error.what(), HasSubstr("test.yaml:5:"));
        }
    }
}

TEST(Loudness, MatchesTheBroadcastReferenceTone) {
    Wave tone(kSampleRate - 1);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // Each channel's sine has a mean square 3 dB below its peak, and adding the two channels
        // makes up for that, so a peak of -23 dB also measures -23.
        tone[i].left = tone[i].right = ToGain(-23) * std::sin(2 * M_PI * 1000 * i / kSampleRate);
    }
    EXPECT_NEAR(Loudness(tone), -23, 0.1);
}

TEST(Mixdown, AScoreLoopsToTheSampleWithItsEchoAtTheStart) {
    const Wave wave =
        Render("{tempo: 120, form: A, sections: {A: {chords: C}}, tracks: [{play: flute, line: 'r:6 a4:2'}]}");
    // The eight steps make four beats, which last two seconds at tempo 120.
    ASSERT_EQ(wave.size(), 2u * kSampleRate);
    EXPECT_NEAR(Loudness(wave), -21, 0.5);
    // The line begins with a rest, so sound in the first 200 samples can only be the end of the
    // note carried round to the start.
    EXPECT_GT(Peak(Wave(wave.begin(), wave.begin() + 200)), 0.01f);
    // Nearly equal samples at both ends keep the loop from clicking.
    EXPECT_NEAR(wave.front().left, wave.back().left, 0.02f);
}

TEST(Mixdown, AnEffectNeverClipsAndEndsInSilence) {
    const Wave wave = Render("sounds: {bang: {level: 20, layers: [{wave: noise, hold: 0.19, time: 0.2}]}}");
    // The level of 20 would drive the noise far past full scale, so the peak has to come down to
    // the ceiling.
    EXPECT_NEAR(Peak(wave), kCeiling, 1e-4f);
    EXPECT_EQ(wave.back().left, 0);
}

TEST(Mixdown, ANoteThatTheInstrumentLacksIsAnError) {
    EXPECT_THROW(Render("sounds: {squeak: {tracks: [{play: contrabass, line: c2 c9}]}}"), std::runtime_error);
}

}  // namespace
}  // namespace pack::sound
