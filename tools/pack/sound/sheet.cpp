/*
 * Turns a parsed score or bank of sounds into recipes ready to render. The key `sounds` decides
 * the route: with it the sheet is a bank that gives an entry for each sound, without it a score
 * that gives just one. Both routes first build a `Form`, the sections in playing order and the
 * length of a step, and then pass their tracks through `ReadTrack`, which reads the notation
 * section by section and turns steps into seconds. Effects may add synthesised layers. Mappings
 * are checked for unknown keys before they are used, and complaints are raised on the node at
 * fault so that they carry its place in the file.
 */
#include "pack/sound/sheet.h"

#include <algorithm>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/data/fields.h"
#include "engine/data/json.h"
#include "pack/sound/band.h"

namespace pack::sound {
namespace {

using engine::RejectUnknownKeys;
using engine::Value;

constexpr float kMusicLoudness = -21;
constexpr float kEffectLoudness = -18;
constexpr float kMusicReverb = 0.45f;
// Seconds to a step. An effect has no tempo to derive it from.
constexpr double kEffectStep = 0.08;
constexpr double kDefaultBar = 8;
constexpr int kDefaultOctave = 4;

template <typename T>
T Get(const Value& map, const char* key, T fallback) {
    const Value* value = map.Find(key);
    return value ? engine::FromValue<T>(*value) : fallback;
}

// The static empty list lets an absent key return a reference that outlives the call. Otherwise
// the reference points into `map`, which must stay alive while the list is used.
const Value::List& GetList(const Value& map, const char* key) {
    static const Value::List kNone;
    const Value* value = map.Find(key);
    return value ? value->AsList() : kNone;
}

// A bare number becomes a curve of one value, which is a constant. An absent key gives an empty
// curve, meaning "not used".
Curve GetCurve(const Value& map, const char* key) {
    const Value* value = map.Find(key);
    if (!value) return {};
    return value->IsList() ? engine::FromValue<Curve>(*value) : Curve{value->AsFloat()};
}

// Zero and negative values are refused because the synthesiser glides by the ratio between
// neighbouring values, which needs both to be positive. An absent key passes, as its curve is
// empty.
Curve GetFrequencies(const Value& map, const char* key) {
    Curve curve = GetCurve(map, key);
    if (std::any_of(curve.begin(), curve.end(), [](float hertz) { return hertz <= 0; })) {
        map.At(key).Fail("a frequency must be above 0");
    }
    return curve;
}

// `MixInto` takes the square root of 1 - pan and 1 + pan, so a value outside -1 to 1 would give
// NaN.
float GetPan(const Value& map) {
    return std::clamp(Get(map, "pan", 0.f), -1.f, 1.f);
}

/// Runs a reader of the notation, and gives its complaint the line that the text stands on.
template <typename Reader>
auto ReadNotation(const Value& node, Reader reader) {
    const auto text = node.AsString();
    try {
        return reader(text);
    } catch (const std::runtime_error& error) {
        node.Fail(error.what());
    }
}

Layer ReadLayer(const Value& node) {
    static const std::map<std::string, Shape> kShapes = {
        {"sine", Shape::Sine},     {"triangle", Shape::Triangle}, {"saw", Shape::Saw},
        {"square", Shape::Square}, {"noise", Shape::Noise},       {"crackle", Shape::Crackle},
    };
    RejectUnknownKeys(node,
                      {"wave", "hertz", "at", "time", "attack", "hold", "lowPass", "bandPass", "highPass", "resonance",
                       "metal", "flutter", "drive", "level", "pan"},
                      "a layer");
    const auto shape = kShapes.find(node.At("wave").AsString());
    if (shape == kShapes.end()) node.Fail("unknown wave: use sine, triangle, saw, square, noise or crackle");
    // Noise is the one wave that ignores pitch. For the others, an empty curve makes the
    // oscillator advance by 0 each sample.
    if (shape->second != Shape::Noise && !node.Find("hertz")) node.Fail("this wave needs `hertz`");

    Layer layer{.shape = shape->second, .hertz = GetFrequencies(node, "hertz")};
    // Replaces the default single start at 0. Reading it as a curve allows either one time or a
    // list of them.
    if (node.Find("at")) layer.starts = GetCurve(node, "at");
    layer.time = node.At("time").AsFloat();
    // Each fallback is the value that `Layer` itself declares, so the defaults are kept in one
    // place.
    layer.attack = Get(node, "attack", layer.attack);
    layer.hold = Get(node, "hold", layer.hold);
    layer.lowPass = GetFrequencies(node, "lowPass");
    layer.bandPass = GetFrequencies(node, "bandPass");
    layer.highPass = GetFrequencies(node, "highPass");
    layer.resonance = Get(node, "resonance", layer.resonance);
    layer.metal = Get(node, "metal", layer.metal);
    layer.flutter = Get(node, "flutter", layer.flutter);
    layer.drive = Get(node, "drive", layer.drive);
    layer.level = Get(node, "level", layer.level);
    layer.pan = GetPan(node);
    // The envelope decays over what is left of `time` after attack and hold, so that remainder
    // must not be negative. Since attack defaults to 0.002, a layer with a shorter `time` must set
    // its own.
    if (layer.attack + layer.hold > layer.time) node.Fail("attack and hold must fit within time");
    return layer;
}

// Keeps a reference into the sheet, which must therefore outlive the form.
struct Section {
    const Value& lines;  ///< What a track's `line` may name.
    Harmony harmony;
};

// A section that the form names twice appears here twice, so an index is a position in the piece
// and not the identity of a section.
struct Form {
    std::vector<Section> sections;
    double stepSeconds = 0;
};

// A drum reads its `beat`. Any other track looks its `line` up among the keys of the section: if
// found, the text there is played, otherwise `line` is itself the notation. One track can thus
// play a different tune in each section under the same name.
Phrase ReadPhrase(const Value& track, const Section& section, int drumKey) {
    if (track.Find("drum")) {
        return ReadNotation(track.At("beat"),
                            [&](const std::string& text) { return ReadBeat(text, section.harmony, drumKey); });
    }
    const Value& line = track.At("line");
    const Value* named = section.lines.Find(line.AsString());
    const int octave = Get(track, "octave", kDefaultOctave);
    return ReadNotation(named ? *named : line,
                        [&](const std::string& text) { return ReadLine(text, section.harmony, octave); });
}

// Wraps an instrument as a `Drum` so that `ReadTrack` handles one type. The key then goes unused,
// because `ReadPhrase` needs it just for beats. When a track has both `drum` and `play`, `drum`
// wins.
Drum ReadPlayer(const Value& track) {
    if (const Value* name = track.Find("drum")) {
        if (const auto drum = FindDrum(name->AsString())) return *drum;
        name->Fail(fmt::format("unknown drum \"{}\": see tools/pack/sound/band.cpp", name->AsString()));
    }
    const Value& name = track.At("play");
    if (const auto instrument = FindInstrument(name.AsString())) return {*instrument};
    name.Fail(fmt::format("unknown instrument \"{}\": see tools/pack/sound/band.cpp", name.AsString()));
}

Track ReadTrack(const Value& node, const Form& form) {
    RejectUnknownKeys(node, {"play", "line", "drum", "beat", "in", "octave", "transpose", "bend", "level", "pan"},
                      "a track");
    const Drum player = ReadPlayer(node);
    const auto places = Get(node, "in", std::vector<int>{});
    const int transpose = Get(node, "transpose", 0);

    Track track{.instrument = player.kit,
                .bend = GetCurve(node, "bend"),
                .level = Get(node, "level", 0.f),
                .pan = GetPan(node)};
    // Counted in steps from the beginning of the piece. At 0.25 seconds a step, a note at step 4
    // of the second section, after a first one of 32 steps, starts at (32 + 4) * 0.25 = 9 seconds.
    double start = 0;
    for (std::size_t i = 0; i < form.sections.size(); ++i) {
        // `in` counts positions in the form from 1, and leaving it out means every section. For
        // the form "A B A", `in: [1, 3]` plays both times that A comes round.
        if (places.empty() || std::count(places.begin(), places.end(), static_cast<int>(i) + 1) > 0) {
            for (const auto& note : ReadPhrase(node, form.sections[i], player.key).notes) {
                track.notes.push_back({(start + note.start) * form.stepSeconds, note.length * form.stepSeconds,
                                       note.key + transpose, note.isAccented});
            }
        }
        // Advances past skipped sections too, or the track would run ahead of the others.
        start += form.sections[i].harmony.length;
    }
    // Catches, among others, an `in` that names just positions beyond the end of the form.
    if (track.notes.empty()) node.Fail("the track never plays a note");
    return track;
}

// A step is an eighth note and the tempo counts quarter notes a minute, so a step lasts 60 / tempo
// / 2 seconds: 0.25 at tempo 120.
Form ReadForm(const Value& score) {
    constexpr double kSecondsPerEighthAtTempoOne = 30;
    const auto tempo = score.At("tempo").AsReal();
    const double bar = Get(score, "bar", kDefaultBar);
    if (tempo <= 0 || bar <= 0) score.Fail("tempo and bar must be above 0");

    Form form{.stepSeconds = kSecondsPerEighthAtTempoOne / tempo};
    std::istringstream names(score.At("form").AsString());
    for (std::string name; names >> name;) {
        const Value& section = score.At("sections").At(name);
        form.sections.push_back({section, ReadNotation(section.At("chords"), [&](const std::string& text) {
                                     return ReadChords(text, bar);
                                 })});
    }
    return form;
}

// The loop lasts exactly as long as the form, whatever the tracks play: two sections of 32 steps
// at 0.25 seconds make 16 seconds.
Recipe ReadScore(const Value& score) {
    RejectUnknownKeys(score, {"tempo", "bar", "form", "sections", "tracks", "reverb"}, "a score");
    const Form form = ReadForm(score);
    Recipe recipe{.reverb = Get(score, "reverb", kMusicReverb), .loudness = kMusicLoudness};
    for (const auto& section : form.sections) recipe.loopSeconds += section.harmony.length * form.stepSeconds;
    for (const auto& track : score.At("tracks").AsList()) recipe.tracks.push_back(ReadTrack(track, form));
    return recipe;
}

// The tracks come as an argument because a bank may take them from a performer instead of the
// effect.
Recipe ReadEffect(const Value& effect, const Value::List& tracks) {
    RejectUnknownKeys(effect, {"tracks", "layers", "tune", "bend", "step", "loop", "reverb", "level"}, "an effect");
    // The effect stands in as its own only section, so a track's `line` can name its `tune`. The
    // harmony has no chords, hence lines play once.
    const Form form{{Section{effect}}, Get(effect, "step", kEffectStep)};
    Recipe recipe{.loopSeconds = Get(effect, "loop", 0.0),
                  .reverb = Get(effect, "reverb", 0.f),
                  .loudness = kEffectLoudness + Get(effect, "level", 0.f)};
    for (const auto& node : tracks) {
        Track& track = recipe.tracks.emplace_back(ReadTrack(node, form));
        // The effect's bend is a fallback: a track that has its own keeps it.
        if (track.bend.empty()) track.bend = GetCurve(effect, "bend");
    }
    for (const auto& layer : GetList(effect, "layers")) recipe.layers.push_back(ReadLayer(layer));
    return recipe;
}

// Without performers each sound gives one entry. With them each sound is read once per performer
// and named "performer/sound", so 3 sounds and 2 performers give 6 entries.
std::vector<SheetEntry> ReadBank(const Value& bank) {
    RejectUnknownKeys(bank, {"sounds", "performers"}, "a bank of sounds");
    const Value* performers = bank.Find("performers");
    std::vector<SheetEntry> entries;
    for (const auto& [name, effect] : bank.At("sounds").AsMap()) {
        // The performer's tracks are appended to this below, since they shape the recipe as much
        // as the effect does.
        const std::string source = engine::WriteJson(effect);
        if (!performers) {
            entries.push_back({name, effect.location, source, ReadEffect(effect, GetList(effect, "tracks"))});
            continue;
        }
        for (const auto& [performer, tracks] : performers->AsMap()) {
            entries.push_back({performer + "/" + name, effect.location, source + engine::WriteJson(tracks),
                               ReadEffect(effect, tracks.AsList())});
        }
    }
    return entries;
}

}  // namespace

std::vector<SheetEntry> ReadSheet(const Value& sheet) {
    if (sheet.Find("sounds")) return ReadBank(sheet);
    return {{"", sheet.location, engine::WriteJson(sheet), ReadScore(sheet)}};
}

}  // namespace pack::sound
