/*
 * Runs the whole game in this process, with a scripted player, a monkey or a relay at its input,
 * until one of the limits in the options is met. Flight's constructor starts a local server if one
 * is wanted, then the application, and boots the game once its services are set up; Run then steps
 * it frame by frame while the observer watches. Fly adds a further flight on the same data folder
 * when a relay flight ends because the game quit. The clock noted in that folder links flights, so
 * that time never runs backwards between them.
 */
#include "pilot/flight.h"

#include <algorithm>
#include <chrono>

#include "engine/base/files.h"
#include "engine/data/json.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/services/device.h"
#include "engine/storage/codecs.h"
#include "engine/storage/files.h"
#include "engine/storage/save_file.h"
#include "game/app/boot.h"
#include "game/app/launch_options.h"
#include "game/player/user_data_manager.h"
#include "game/server/rest_api.h"
#include "localserver/local_server.h"
#include "pilot/player.h"
#include "pilot/relay.h"

namespace pilot {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60;
constexpr Ticks kFirstOfJune2025 = kUnixEpochTicks + 1'748'736'000 * kTicksPerSecond;
/// The discard port, where nothing listens.
constexpr const char* kUnreachable = "http://127.0.0.1:9";
// Holds the game's UTC ticks as a decimal number; NoteClock writes it and StartTicks reads it.
constexpr const char* kClockFile = "pilot-clock";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whole seconds since 1970; the fraction is cut off.
localserver::UnixTime ToUnixTime(Ticks ticks) {
    return (ticks - kUnixEpochTicks) / kTicksPerSecond;
}

/// Notes the game's clock beside its saves, so that the next flight on the folder starts after the last of them. A
/// disk that refuses the note refuses the game's saves too, which the game tells of: the flight goes on without it.
void NoteClock(const std::filesystem::path& dataFolder) {
    try {
        ReplaceFile(dataFolder / kClockFile, std::to_string(Time::UtcNow()));
    } catch (const std::exception& error) {
        fmt::print(stderr, "duskfall-pilot: the clock is not noted: {}\n", error.what());
    }
}

/// A continued save must not find the clock set back, or the server's copy would seem the newer.
Ticks StartTicks(const Options& options) {
    // Seed 1 starts 1,000,003 ticks after seed 0. The remainder keeps the offset below 10^12
    // ticks, so seeds that differ by a multiple of 1,000,000 share a start.
    const Ticks fromSeed = kFirstOfJune2025 + static_cast<Ticks>(options.seed % 1'000'000) * 1'000'003;
    const auto lastPlay = ReadWholeFile(options.dataFolder / kClockFile);
    if (!lastPlay) return fromSeed;
    // The game draws its map from the clock, so seeds that continue one save must still start at different times.
    const Ticks pause = kTicksPerSecond + Random(options.seed).Range(0, 60'000) * (kTicksPerSecond / 1000);
    // The pause is at least a second and at most about a minute more, so the start always lies
    // after the noted clock, even when the seed alone would give an earlier one.
    return std::max<Ticks>(fromSeed, std::stoll(*lastPlay) + pause);
}

// A short fingerprint for comparing flights: equal player and dungeon records give equal digests.
// Nothing else of the game's state enters it.
std::string DigestOfRecords() {
    const UserDataManager& user = UserDataManager::Instance();
    const Value records = Value::List{ToValue(user.Player), ToValue(user.Dungeon)};
    return fmt::format("{:08x}", Crc32(WriteJson(records)));
}

template <class T>
Value AsList(const std::set<T>& set) {
    return Value::List(set.begin(), set.end());
}

// Counts and times are summed, and names are joined without duplicates, the earlier ones first.
// Values not listed here, such as floor, coins, digest and frame times, stay as the later flight
// reported them.
void AddEarlierReport(Value& report, const Value& earlier) {
    for (const char* count : {"frames", "inputs", "runs_ended", "runs_won", "battles", "battles_won"}) {
        report.Set(count, report.At(count).AsInt() + earlier.At(count).AsInt());
    }
    for (const char* time : {"game_seconds", "wall_seconds"}) {
        report.Set(time, FromValue<double>(report.At(time)) + FromValue<double>(earlier.At(time)));
    }
    for (const char* names : {"states", "popups", "cards", "monsters"}) {
        Value::List all = earlier.At(names).AsList();
        for (const Value& name : report.At(names).AsList()) {
            if (std::ranges::count(all, name) == 0) all.push_back(name);
        }
        report.Set(names, std::move(all));
    }
}

class Flight {
public:
    explicit Flight(const Options& options) : options_(options) {
        std::filesystem::create_directories(options.dataFolder);
        // ConnectedSettings also starts the local server, since the game needs the server's
        // address among its own settings.
        application_.emplace(ConnectedSettings());
        // A flight that is killed never reaches its end, so the clock goes down with every save.
        App().Service<SaveWatch>().onWritten = [folder = options.dataFolder] { NoteClock(folder); };
        // The language, the held answers and the screenshot hook are set ahead of Boot, so that
        // they hold from the first scene on.
        App().Service<Device>().systemLanguage = options.language;
        HoldAnswers(options.holds);
        // Without a render size, pictures are drawn just when a shot is asked for, which spares a
        // flight the cost of drawing each frame.
        if (options.renderSize || !options.shotsFolder.empty()) {
            renderer_.emplace(options.renderSize ? OffscreenRenderer::Pace::EveryFrame
                                                 : OffscreenRenderer::Pace::OnRequest);
        }
        if (!options.shotsFolder.empty()) {
            std::filesystem::create_directories(options.shotsFolder);
            // The hook holds `this`, so a Flight must stay where it was built.
            observer_.onFirstSight = [this](const std::string& name) {
                renderer_->SavePng(options_.shotsFolder / (name + ".png"));
            };
        }
        Boot();
        // An input count takes precedence over the policy. Exactly one of relay, monkey and player
        // is made here, and the other methods tell the kinds of flight apart by which of them is
        // set.
        if (options.inputs) {
            relay_.emplace(options.seed, *options.inputs, observer_);
        } else if (options.policy == Policy::monkey) {
            // The game itself is seeded with the plain seed; the inverted bits keep the monkey's
            // choices from following the same random sequence.
            monkey_ = Monkey::Join(~options.seed);
        } else {
            player_ = Player::Join(options.policy, options.seed);
            player_->quits = options.quits;
        }
    }

    // The end is tested before each frame, so a flight whose limit is already met runs none.
    Outcome Run(const std::function<void()>& afterFrame) {
        const auto start = Clock::now();
        while (!IsOver()) {
            RunFrame();
            if (afterFrame) afterFrame();
        }
        // A stall gets a picture through the same hook as a first sight, saved as "Stall.png".
        if (IsStalled() && observer_.onFirstSight) observer_.onFirstSight("Stall");
        // Pausing comes before the note, so that whatever the game saves on being paused is not
        // later than the noted clock.
        if (options_.pausesAtEnd) App().SetPaused(true);
        NoteClock(options_.dataFolder);

        Outcome outcome{App().Errors(), IsStalled() ? Observer::Whereabouts() : "", observer_.runs};
        outcome.battles = observer_.battleResults;
        outcome.report = Report(outcome, SecondsSince(start));
        return outcome;
    }

private:
    ApplicationOptions ConnectedSettings() {
        ApplicationOptions game = ApplicationOptions::Installed();
        game.dataFolder = options_.dataFolder;
        game.fixedStep = kStep;
        game.startTicks = StartTicks(options_);
        game.seed = options_.seed;
        game.screenSize = options_.renderSize.value_or(game.screenSize);
        if (options_.server.empty()) {
            auto serverOptions = localserver::ServerOptions::For(game, options_.dataFolder / "server");
            // The server starts at the same moment as the game, not at the computer's own time.
            serverOptions.time = ToUnixTime(*game.startTicks);
            server_.emplace(std::move(serverOptions));
        }
        // An own server wins; otherwise "none" gives an address where no connection succeeds, and
        // anything else is taken as the address.
        game::UseServer(game, server_                     ? server_->Address()
                              : options_.server == "none" ? kUnreachable
                                                          : options_.server);
        return game;
    }

    bool HasPlayedEnough() const { return options_.runs && static_cast<int>(observer_.runs.size()) >= *options_.runs; }
    // A monkey may dwell in one place by chance, so its flight is never counted as stalled. A
    // relay flight has no monkey_ here and can stall.
    bool IsStalled() const { return !monkey_ && observer_.IsStalled(); }

    // A limit that is not set never ends the flight. Once a player has its runs, the flight still
    // waits until it rests in the title room; a player with the `quits` option ends through
    // IsQuitting instead.
    bool IsOver() const {
        return App().IsQuitting() || IsStalled() || (options_.frames && Time::FrameCount() >= *options_.frames) ||
               (relay_ && relay_->IsOver()) || (options_.battles && observer_.battles >= *options_.battles) ||
               (player_ && !options_.quits && HasPlayedEnough() && player_->IsRestingInTitleRoom());
    }

    void RunFrame() {
        // Set before the frame, so that a player who has just finished its last run doesn't begin
        // another.
        if (player_) player_->startsRuns = !HasPlayedEnough();
        // Game time advances by fixed steps, however fast the frames are computed, so the server
        // has to be told the time. Sixty frames are one second of game time.
        if (server_ && Time::FrameCount() % 60 == 0) server_->SetTime(ToUnixTime(Time::UtcNow()));
        const auto start = Clock::now();
        App().RunFrame();
        // Just the game's own frame is timed; the observer and the relay come after the
        // measurement.
        if (options_.renderSize) frameSeconds_.push_back(SecondsSince(start));
        observer_.Look();
        if (relay_) relay_->Advance();
    }

    Value Report(const Outcome& outcome, double wallSeconds) {
        const UserDataManager& user = UserDataManager::Instance();
        Value report = Value::Map{
            {"frames", Time::FrameCount()},
            {"game_seconds", Time::UnscaledElapsed()},
            {"wall_seconds", wallSeconds},
            {"errors", outcome.errors.size()},
            {"stalls", outcome.stall.empty() ? 0 : 1},
            {"runs_ended", outcome.runs.size()},
            {"runs_won", std::ranges::count_if(outcome.runs, &RunResult::won)},
            {"battles", observer_.battles},
            {"battles_won", observer_.battlesWon},
            {"floor", observer_.floor},
            {"coins", user.Coin()},
            {"diamonds", user.Diamond()},
            {"nickname", user.Player->nickname},
            {"connected", RestAPI::Instance().IsConnected},
            {"states", AsList(observer_.states)},
            {"popups", AsList(observer_.popups)},
            {"cards", AsList(observer_.cards)},
            {"monsters", AsList(observer_.monsters)},
            {"guides_left", Enumerators<ControlGuideKind>().size() - user.Player->clearedControlGuides.size()},
            {"digest", DigestOfRecords()},
        };
        if (!frameSeconds_.empty()) {
            std::ranges::sort(frameSeconds_);
            // The sorted times are indexed directly: of 200 frames, entry 100 is the median and
            // entry 198 the 99th percentile. With a single frame both are entry 0.
            report.Set("frame_ms_p50", frameSeconds_[frameSeconds_.size() / 2] * 1000);
            report.Set("frame_ms_p99", frameSeconds_[frameSeconds_.size() * 99 / 100] * 1000);
        }
        // Without a player there is either a relay or a monkey, so the pointer is set when relay_
        // is empty.
        if (!player_) report.Set("inputs", relay_ ? relay_->Inputs() : monkey_->Inputs());
        if (App().IsQuitting()) report.Set("quit", true);
        return report;
    }

    // The order of the members matters, as they are destroyed from the last to the first: the
    // renderer goes before the application, and the application before the server it talks to.
    Options options_;
    std::optional<localserver::LocalServer> server_;
    std::optional<Application> application_;
    std::optional<OffscreenRenderer> renderer_;
    Ref<Player> player_;
    Ref<Monkey> monkey_;
    Observer observer_;
    std::optional<Relay> relay_;
    std::vector<double> frameSeconds_;
};

}  // namespace

Outcome Fly(const Options& options, const std::function<void()>& afterFrame) {
    // The Flight is a temporary that ends with this statement, so its game and server are gone
    // before the call below starts the next. Two applications may not run at once.
    Outcome outcome = Flight(options).Run(afterFrame);
    if (!options.inputs || !outcome.IsClean() || !outcome.report.Find("quit")) return outcome;
    // With no inputs left to spend, another flight could quit in the same way again and again, so
    // this is reported as a stall and ends the recursion.
    if (*options.inputs == 0) {
        outcome.stall = "in a game that quits with no monkey at it";
        return outcome;
    }

    Options again = options;
    // Drawn from the previous seed, so the first seed settles the whole chain of flights.
    again.seed = Random(options.seed).Next();
    // Just the remaining inputs are passed on: of 500 asked for and 120 made, the next flight gets
    // 380.
    again.inputs = std::max(0, *options.inputs - static_cast<int>(outcome.report.At("inputs").AsInt()));
    Outcome later = Fly(again, afterFrame);
    AddEarlierReport(later.report, outcome.report);
    return later;
}

}  // namespace pilot
