/*
 * Turns the pilot's command line into an `Options` value, and throws an `Error` with a message for
 * the user where it can't. `ParseOptions` walks the arguments in pairs and hands each to `Apply`,
 * which sets the fields; the rules that involve several options wait until all pairs are read, so
 * `--inputs` may stand before `--policy`. `HoldAnswers` writes the parsed holds into a service of
 * the application, which must be running by then.
 */
#include "pilot/options.h"

#include <charconv>

#include "engine/base/error.h"
#include "engine/scene/application.h"

namespace pilot {
namespace {

using engine::Error;

// The start value of -1 catches the cases in which `from_chars` stores nothing. For empty text it
// stops at the end at once, and for a number too large for 64 bits it stops after the last digit,
// so the check of the end alone would let both pass. `12a` stops at the letter, and `-5` is parsed
// but lies below 0.
std::int64_t ParseCount(std::string_view text) {
    std::int64_t count = -1;
    if (std::from_chars(text.begin(), text.end(), count).ptr != text.end() || count < 0) {
        throw Error("expected a whole number, not " + std::string(text));
    }
    return count;
}

// Cut at the first x, `1280x720` gives 1280 and 720. A missing side, as in `1280x`, or a second x
// reaches `ParseCount` and throws there.
engine::Vec2 ParseSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) throw Error("expected a size such as 1280x720, not " + std::string(text));
    return {static_cast<float>(ParseCount(text.substr(0, cross))),
            static_cast<float>(ParseCount(text.substr(cross + 1)))};
}

void Apply(const std::string& option, const std::string& value, Options& options) {
    // For the policy and the language, the check of the value is part of the branch's condition,
    // so an unknown word there falls through to the same error as an unknown option.
    if (option == "--data") {
        options.dataFolder = value;
    } else if (option == "--server") {
        options.server = value;
    } else if (option == "--seed") {
        options.seed = static_cast<std::uint64_t>(ParseCount(value));
    } else if (option == "--policy" && engine::ParseEnum<Policy>(value)) {
        options.policy = *engine::ParseEnum<Policy>(value);
    } else if (option == "--runs" || option == "--quit-after") {
        // Both options share one count, and the last one given wins, flag included: `--runs 3
        // --quit-after 2` stops after 2 runs and quits.
        options.runs = static_cast<int>(ParseCount(value));
        options.quits = option == "--quit-after";
    } else if (option == "--battles") {
        options.battles = static_cast<int>(ParseCount(value));
    } else if (option == "--inputs") {
        options.inputs = static_cast<int>(ParseCount(value));
    } else if (option == "--frames" || option == "--kill-at" || option == "--pause-at") {
        const std::int64_t frame = ParseCount(value);
        // The earliest end wins and keeps its own way of ending: `--pause-at 600 --frames 900`
        // stays at 600 with the pause. Of two equal frames, the later option decides.
        if (options.frames && *options.frames < frame) return;
        options.frames = frame;
        options.pausesAtEnd = option == "--pause-at";
    } else if (option == "--language" && (value == "English" || value == "Korean")) {
        options.language = value == "Korean" ? engine::SystemLanguage::Korean : engine::SystemLanguage::English;
    } else if (option == "--render") {
        options.renderSize = ParseSize(value);
    } else if (option == "--shots") {
        options.shotsFolder = value;
    } else if (option == "--hold") {
        // `insert` keeps the first hold given for a route; a later one for the same route is
        // dropped.
        options.holds.insert(ParseHold(value));
    } else {
        throw Error("can't use " + option + " " + value + "; see duskfall-pilot --help");
    }
}

}  // namespace

// The default of 1 for `--runs` holds when no other limit is given; `ParseOptions` sets it.
const char* const kUsage = R"(Usage: duskfall-pilot [OPTION]...
Plays Duskfall Cards by pointer, and prints a report in JSON as its last line.

  --data DIR        the game's data folder; an existing save is continued (default: a temporary one)
  --server URL      both servers at URL; "none" is unreachable (default: a local server, kept in DIR)
  --seed N          fixes every random source and the wall clock
  --policy P        careful (plays to win; the default), careless (any legal card), monkey (random input)
  --runs N          stop in the title room after N runs have ended (0: on first reaching it; default: 1)
  --quit-after N    the same, and then quit the game as a player does
  --battles N       stop after N battles have been won or lost
  --inputs N        for the monkey: N inputs, by turns with the careful player, who must then get two spots further
  --frames N        stop after N frames of 1/60 s
  --kill-at N       at frame N, leave at once with no save, as a killed process does
  --pause-at N      at frame N, the app's pause, and then the same
  --language L      the device's language, English or Korean
  --render WxH      draw every frame, and report frame times
  --shots DIR       a PNG of each dungeon state and each popup, when it is first fully shown
  --hold ROUTE:N    hold every answer to ROUTE (the end of its path, as /kvarn/donation) for N frames after its
                    request; ROUTE@N holds it until frame N. One held past the game's patience is lost. May be repeated

It exits 0 only with no errors and no stalls.
)";

std::pair<std::string, engine::HeldReplies::Hold> ParseHold(std::string_view text) {
    // The last mark separates, so a route may itself contain a colon. `/kvarn/donation:30` is cut
    // at index 15 into the route and 30 frames. A mark at index 0 would leave an empty route and
    // is refused.
    const std::size_t mark = text.find_last_of(":@");
    if (mark == std::string_view::npos || mark == 0) {
        throw Error("expected a hold such as /kvarn/donation:30 or /kvarn/donation@900, not " + std::string(text));
    }
    const std::int64_t frames = ParseCount(text.substr(mark + 1));
    engine::HeldReplies::Hold hold;
    if (text[mark] == '@') {
        hold.untilFrame = frames;
    } else {
        hold.frames = frames;
    }
    return {std::string(text.substr(0, mark)), hold};
}

void HoldAnswers(const std::map<std::string, engine::HeldReplies::Hold>& holds) {
    // Assigned, not inserted: a hold that is already set for the path is replaced, and those for
    // other paths stay.
    for (const auto& [path, hold] : holds) engine::App().Service<engine::HeldReplies>().byPath[path] = hold;
}

Options ParseOptions(std::span<const std::string> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        if (i + 1 == arguments.size()) throw Error(arguments[i] + " needs a value; see duskfall-pilot --help");
        Apply(arguments[i], arguments[i + 1], options);
    }
    // This tests whether a limit was given, not its value, so `--runs 0` counts as one and is not
    // replaced by 1.
    if (!options.runs && !options.frames && !options.battles && !options.inputs) options.runs = 1;
    // Neither `--battles` nor the default of one run is enough for the monkey.
    if (options.policy == Policy::monkey && !options.frames && !options.inputs) {
        throw Error("the monkey needs --frames or --inputs");
    }
    if (options.policy != Policy::monkey && options.inputs) throw Error("--inputs is for --policy monkey");
    return options;
}

}  // namespace pilot
