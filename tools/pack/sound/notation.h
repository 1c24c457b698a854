#pragma once

#include <string>
#include <vector>

/// The notation of docs/sound.md. Times are in steps. Everything here throws std::runtime_error on a slip of the pen.
namespace pack::sound {

struct Note {
    double start = 0;
    double length = 0;
    int key = 0;  ///< MIDI: 60 is middle C.
    bool isAccented = false;
};

struct Phrase {
    std::vector<Note> notes;
    double length = 0;
};

struct Chord {
    double start = 0;
    int root = 0;  ///< Semitones above C; the three below are semitones above the root.
    int third = 4;
    int fifth = 7;
    int seventh = 0;  ///< 0 when the chord has none.
};

/// The chords of a section, and the bars that they fill.
struct Harmony {
    std::vector<Chord> chords;
    double barLength = 8;
    double length = 0;
};

/// "Dm Bb F-C A7": one word to a bar, shared evenly among the chords that it joins with hyphens.
Harmony ReadChords(const std::string& text, double barLength);

/// "d4:2 f a:4 | r:2 d+f+a:6" or "1 5 8 x:5". The line repeats until it fills the harmony; without chords it plays
/// once. Degrees and whole chords are placed around `octave`, which is also the octave of notes until one names
/// another.
Phrase ReadLine(const std::string& text, const Harmony& harmony, int octave);

/// "X..x | x.xx": each bar is divided evenly among its marks. Repeats as a line does.
Phrase ReadBeat(const std::string& text, const Harmony& harmony, int key);

}  // namespace pack::sound
