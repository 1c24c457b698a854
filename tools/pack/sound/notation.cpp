/*
 * Parses the written notation for chords, lines and beats into timed notes. Chords are read first:
 * the resulting `Harmony` holds the length of a bar and of the section, and which chord holds at a
 * given time. Lines and beats repeat their text until that section is full and must end with it.
 * Times are in steps, and a phrase's length doubles as the place where the next note goes.
 */
#include "pack/sound/notation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

namespace pack::sound {
namespace {

constexpr int kOctave = 12;
// In steps. Lengths are sums of rounded decimals, so they are compared with some slack: three
// notes of 1.333 make 3.999 and still fill a bar of 4.
constexpr double kTolerance = 0.01;

// An empty piece between two separators is kept, but none follows a separator at the end: `a|b|`
// gives two pieces, and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, separator);) pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

/// Takes a letter and its sharp or flat off the front of `text`; gives semitones above C.
int TakePitch(std::string_view& text) {
    // A letter's place in this string is its distance from C, with underscores for the black keys:
    // `e` is 4, `b` is 11.
    const auto letter = text.empty() ? text.npos : std::string_view("c_d_ef_g_a_b").find(std::tolower(text[0]));
    // An underscore in the text would be found too, so it is refused by itself.
    if (letter == text.npos || text[0] == '_') throw std::runtime_error(fmt::format("\"{}\" is no note", text));
    text.remove_prefix(1);

    // The letter is already gone, so the second `b` of `bb` reads as a flat and gives 10. Results
    // run from -1 for `cb` to 12 for `b#`.
    const int accidental = text.starts_with('#') ? 1 : text.starts_with('b') ? -1 : 0;
    if (accidental != 0) text.remove_prefix(1);
    return static_cast<int>(letter) + accidental;
}

// What is left after the root must match a quality in full. Intervals that a quality doesn't set
// keep the defaults of `Chord`.
Chord ReadChord(std::string_view text, double start) {
    static const std::map<std::string_view, Chord> kQualities = {
        {"", {}},
        {"m", {.third = 3}},
        {"7", {.seventh = 10}},
        {"m7", {.third = 3, .seventh = 10}},
        {"maj7", {.seventh = 11}},
        {"sus", {.third = 5}},
        {"dim", {.third = 3, .fifth = 6}},
    };
    const int root = TakePitch(text);
    const auto quality = kQualities.find(text);
    if (quality == kQualities.end()) {
        throw std::runtime_error(fmt::format("\"{}\" is no kind of chord: use m, 7, m7, maj7, sus or dim", text));
    }
    Chord chord = quality->second;
    chord.start = start;
    // Brings the -1 of `cb` to 11 and the 12 of `b#` to 0.
    chord.root = (root + kOctave) % kOctave;
    return chord;
}

/// The key of that pitch from the G below `octave` to the F sharp within it: chords then move by the shortest way.
int PlaceNear(int pitch, int octave) {
    constexpr int kReachDown = 5;
    // In octave 4, pitch 0 gives key 60, 6 gives 66 and 7 drops to 55. Pitches above 11 wrap
    // round, so callers may add an interval to a root; one below -5 would not, as `%` keeps the
    // sign.
    return (octave + 1) * kOctave + (pitch + kReachDown) % kOctave - kReachDown;
}

// Degrees count from 1, and each seven add an octave. Over a C chord in octave 4, degree 9 is 60 +
// 12 + 2, key 74. Third, fifth and seventh follow the chord; one without a seventh takes 10.
int DegreeKey(int degree, const Chord& chord, int octave) {
    const int scale[] = {0, 2, chord.third, 5, chord.fifth, 9, chord.seventh != 0 ? chord.seventh : 10};
    return PlaceNear(chord.root, octave) + (degree - 1) / 7 * kOctave + scale[(degree - 1) % 7];
}

double ReadPositive(const std::string& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // Letters after the number leave `end` short of the terminator. The negated test also refuses
    // NaN, and an empty text reads as 0.
    if (*end != '\0' || !(number > 0)) throw std::runtime_error(fmt::format("\"{}\" is no number above 0", text));
    return number;
}

// Appends one pass of a line to a phrase. An octave written on a note holds for the notes after
// it: in `c4 e g5 a`, `e` is in octave 4 and `a` in 5. Degrees and whole chords keep to the home
// octave instead.
class LineReader {
public:
    LineReader(const Harmony& harmony, int octave, Phrase& phrase)
        : harmony_(harmony), homeOctave_(octave), octave_(octave), phrase_(phrase) {}

    void Read(const std::string& text) {
        const auto bars = Split(text, '|');
        for (const auto& bar : bars) {
            const double start = phrase_.length;
            for (const auto& word : Words(bar)) ReadWord(word);

            const double length = phrase_.length - start;
            // A line without bar marks may have any length here; `Fill` still checks the total.
            if (bars.size() > 1 && std::abs(length - harmony_.barLength) > kTolerance) {
                throw std::runtime_error(
                    fmt::format("the bar \"{}\" has {} steps, not {}", bar, length, harmony_.barLength));
            }
        }
    }

private:
    void ReadWord(std::string word) {
        // A word is taken apart from its end: `c+e:2!` loses its accent, then its length of 2, and
        // leaves the names `c` and `e`.
        const bool isAccented = word.ends_with('!');
        if (isAccented) word.pop_back();
        const auto colon = word.find(':');
        const double length = colon == word.npos ? 1 : ReadPositive(word.substr(colon + 1));

        for (const auto& name : Split(word.substr(0, colon), '+')) {
            for (const int key : Keys(name)) phrase_.notes.push_back({phrase_.length, length, key, isAccented});
        }
        // Moved on after all the names, so that they sound together. A rest adds no note but takes
        // its time here.
        phrase_.length += length;
    }

    std::vector<int> Keys(const std::string& name) {
        if (name == "r") return {};
        if (name == "x") return WholeChord();
        if (std::isdigit(name[0])) return {DegreeKey(static_cast<int>(ReadPositive(name)), ChordNow(), homeOctave_)};

        std::string_view rest = name;
        const int pitch = TakePitch(rest);
        if (rest.size() == 1 && std::isdigit(rest[0])) {
            octave_ = rest[0] - '0';
        } else if (!rest.empty()) {
            throw std::runtime_error(fmt::format("\"{}\" is no note", name));
        }
        // MIDI numbering, where `c4` is key 60. A pitch of -1 or 12 crosses into the next octave
        // as it should: `cb4` is 59.
        return {(octave_ + 1) * kOctave + pitch};
    }

    std::vector<int> WholeChord() const {
        const Chord& chord = ChordNow();
        std::vector<int> keys;
        for (const int interval : {0, chord.third, chord.fifth}) {
            keys.push_back(PlaceNear(chord.root + interval, homeOctave_));
        }
        if (chord.seventh != 0) keys.push_back(PlaceNear(chord.root + chord.seventh, homeOctave_));
        return keys;
    }

    const Chord& ChordNow() const {
        // Searched from the back for the latest chord that has begun, which needs the chords in
        // order of time, as `ReadChords` makes them.
        const auto chord = std::find_if(harmony_.chords.rbegin(), harmony_.chords.rend(),
                                        [&](const Chord& each) { return each.start <= phrase_.length + kTolerance; });
        if (chord == harmony_.chords.rend()) throw std::runtime_error("degrees and x need `chords`");
        return *chord;
    }

    const Harmony& harmony_;
    int homeOctave_;
    int octave_;
    Phrase& phrase_;
};

// Repeats the text until the section is full. In a section of 16 steps a line of 8 is played
// twice, while one of 12 reaches 24 and is refused. Without chords the section's length is 0, so
// the text is played once and its end isn't checked.
template <typename AppendPass>
Phrase Fill(const std::string& text, const Harmony& harmony, AppendPass appendPass) {
    Phrase phrase;
    do {
        appendPass(phrase);
        // A pass that adds no time would repeat for ever.
        if (phrase.length == 0) throw std::runtime_error("a line is empty");
    } while (phrase.length < harmony.length - kTolerance);

    if (harmony.length > 0 && phrase.length > harmony.length + kTolerance) {
        throw std::runtime_error(fmt::format("\"{}\" does not end with its section's last bar", text));
    }
    return phrase;
}

void AppendBeatBar(Phrase& phrase, std::string marks, double barLength, int key) {
    std::erase(marks, ' ');
    if (marks.empty() || marks.find_first_not_of("xX.") != marks.npos) {
        throw std::runtime_error(fmt::format("the beat \"{}\" must be made of x, X and dots", marks));
    }
    // The marks share the bar evenly, however many there are: 8 marks in a bar of 16 steps stand 2
    // apart. Spaces are for the eye and don't count.
    const double spacing = barLength / marks.size();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] != '.') phrase.notes.push_back({phrase.length + i * spacing, spacing, key, marks[i] == 'X'});
    }
    phrase.length += barLength;
}

}  // namespace

Harmony ReadChords(const std::string& text, double barLength) {
    Harmony harmony{.barLength = barLength};
    for (const auto& bar : Words(text)) {
        const auto names = Split(bar, '-');
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Chords joined by `-` share their bar evenly: in a bar of 16 steps, `c-g7` changes at
            // step 8.
            harmony.chords.push_back(ReadChord(names[i], harmony.length + barLength * i / names.size()));
        }
        harmony.length += barLength;
    }
    return harmony;
}

Phrase ReadLine(const std::string& text, const Harmony& harmony, int octave) {
    // A new reader for each pass, so that a repeat starts from `octave` again and not from the
    // octave the last note left.
    return Fill(text, harmony, [&](Phrase& phrase) { LineReader(harmony, octave, phrase).Read(text); });
}

Phrase ReadBeat(const std::string& text, const Harmony& harmony, int key) {
    return Fill(text, harmony, [&](Phrase& phrase) {
        for (const auto& bar : Split(text, '|')) AppendBeatBar(phrase, bar, harmony.barLength, key);
    });
}

}  // namespace pack::sound
