/*
 * Turns the command line into application options. Each value is checked as it is read, and a bad
 * one throws an `Error` worded for the player. What depends on several options together, the first
 * scene and the default data folder, is settled after the loop.
 */
#include "game/app/launch_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "game/app/boot.h"
#include "game/core/engine.h"

namespace game {
namespace {

constexpr const char* kFolderName = "duskfall";
constexpr int kSmallestSide = 240;
constexpr int kLargestSide = 8192;
/// The interface's smallest text, 26 units high on the 1920 x 1080 canvas, is then about 11 pixels high in any window
/// of at least this size, whatever its shape.
constexpr Vec2 kLeastWindow{800, 600};

std::filesystem::path PlayersDataFolder() {
    // An empty variable counts as unset, here and for `HOME` below.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / kFolderName;
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw Error("there is no home folder: name a data folder with --data");
    return std::filesystem::path(home) / ".local/share" / kFolderName;
}

/// 0 unless the whole text is a usable number of pixels.
float ParseSide(std::string_view text) {
    int side = 0;
    // Parsing stops at the first character that is no digit, so "720p" is refused for its rest.
    // Empty text and numbers too large for an int leave `side` at 0, which the range check
    // refuses.
    const bool isWhole = std::from_chars(text.begin(), text.end(), side).ptr == text.end();
    return isWhole && side >= kSmallestSide && side <= kLargestSide ? static_cast<float>(side) : 0;
}

Vec2 ParseWindowSize(std::string_view text) {
    const auto cross = text.find('x');
    // Splits at the first "x". "1280" has no second side and gets 0; "1280x720x2" leaves "720x2",
    // which is no whole number. Both are refused.
    const Vec2 size{ParseSide(text.substr(0, cross)), cross == text.npos ? 0 : ParseSide(text.substr(cross + 1))};
    if (size.x == 0 || size.y == 0) throw Error("--window wants a size such as 1280x720, not " + std::string(text));
    return size;
}

std::string ParseAddress(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        throw Error("--server wants an address such as http://127.0.0.1:47615, not " + url);
    }
    // Drops every slash at the end of the address.
    return url.substr(0, url.find_last_not_of('/') + 1);
}

}  // namespace

const std::string_view kUsage = R"(Usage: duskfall [OPTION]...
Plays Duskfall Cards.

  --data DIR     where the save and the downloaded tables are kept
                 (default: duskfall in $XDG_DATA_HOME or ~/.local/share)
  --server URL   the address of the game server and the game-data server
                 (default: from config/development.json, or the file that DUSKFALL_CONFIG names)
  --window WxH   the size of the window in pixels (default: 1280x720, at least 800x600)
  --bench        open the card bench, a practice battle set up by content/scenes/Bench.yaml
                 (its default data folder is duskfall-bench)
  --help         print this and exit
)";

void UseServer(ApplicationOptions& options, const std::string& address) {
    options.settings.Set("gameServerAddress", address);
    options.settings.Set("dataServerAddress", address);
}

void ApplyLaunchOptions(std::span<const std::string> arguments, ApplicationOptions& options) {
    options.leastScreenSize = kLeastWindow;
    bool isBench = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const auto value = [&]() -> const std::string& {
            // Steps the loop's own index, so the value is not read as an option next. `option`
            // still refers to the argument before it, for the message.
            if (++i == arguments.size() || arguments[i].empty()) throw Error(option + " needs a value");
            return arguments[i];
        };
        if (option == "--data") {
            options.dataFolder = value();
        } else if (option == "--server") {
            UseServer(options, ParseAddress(value()));
        } else if (option == "--window") {
            options.screenSize = ParseWindowSize(value());
        } else if (option == "--bench") {
            isBench = true;
        } else {
            throw Error("unknown option " + option + "; see duskfall --help");
        }
    }
    // Done after the loop, so that `--bench` works the same before or after `--data`.
    if (isBench) options.settings.Set(kFirstSceneSetting, std::string(kBenchScene));
    // The environment is consulted only when no folder is set, so a missing home matters only
    // then. `concat` adds no separator: "duskfall" becomes "duskfall-bench", a sibling folder that
    // keeps bench data apart from the player's save.
    if (options.dataFolder.empty()) options.dataFolder = PlayersDataFolder().concat(isBench ? "-bench" : "");
}

}  // namespace game
