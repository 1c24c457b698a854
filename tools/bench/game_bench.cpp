#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "engine/host/host.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/image.h"
#include "game/app/boot.h"
#include "game/app/launch_options.h"
#include "game/app/quality_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/player/user_data_manager.h"
#include "localserver/local_server.h"
#include "pilot/observer.h"
#include "pilot/player.h"

// The whole game, played by the careful pilot against a local server.

namespace game {
namespace {

using Clock = std::chrono::steady_clock;
using State = DungeonManager::State;

constexpr float kStep = 1.0f / 60;
constexpr Ticks kFirstOfJune2025 = kUnixEpochTicks + 1'748'736'000 * kTicksPerSecond;
/// A run has well over a hundred thousand frames, so a short stretch of every period is drawn. The first frame of a
/// stretch does not count: it makes all the pictures that came up unseen, which in play are spread over the period.
/// For the same reason a fade is drawn whole, from its first frame, and only what is drawn behind the black is timed as
/// a room change.
constexpr int kFramesInPeriod = 320;
constexpr int kFramesInStretch = 20;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ResidentMegabytes() {
    long size = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / (1 << 20);
}

bool IsIn(State state) {
    return DungeonManager::IsInstance() && DungeonManager::Instance().state() == state;
}

/// A player who has finished a first run, and so has passed the guides.
class Sitting {
public:
    Sitting() {
        options_.dataFolder = std::filesystem::temp_directory_path() / ("duskfall-bench-" + std::to_string(getpid()));
        options_.fixedStep = kStep;
        options_.startTicks = kFirstOfJune2025;
        options_.seed = 1;
        server_.emplace(localserver::ServerOptions::For(options_, options_.dataFolder / "server"));
        UseServer(options_, server_->Address());
        Start();
        PlayUntil([this] { return !observer.runs.empty() && player->IsRestingInTitleRoom(); });
    }

    ~Sitting() {
        application_.reset();
        server_.reset();
        std::filesystem::remove_all(options_.dataFolder);
    }

    void Stop() {
        if (application_) options_.startTicks = Time::UtcNow();
        application_.reset();
    }

    void Start() {
        Stop();
        application_.emplace(options_);
        observer = {};
        Boot();
        player = pilot::Player::Join(pilot::Policy::careful, 1);
    }

    /// `isOver` is asked after every frame. False when the play went wrong.
    template <class Condition>
    bool PlayUntil(Condition isOver) {
        do {
            const auto start = Clock::now();
            App().RunFrame();
            lastFrameMilliseconds = MillisecondsSince(start);
            observer.Look();
        } while (!observer.IsStalled() && !isOver());
        return !observer.IsStalled() && App().Errors().empty();
    }

    bool PlayRuns(std::size_t count) {
        return PlayUntil([&] { return observer.runs.size() >= count && IsIn(State::Title); });
    }

    Ref<pilot::Player> player;
    pilot::Observer observer;
    double lastFrameMilliseconds = 0;

private:
    ApplicationOptions options_ = ApplicationOptions::Installed();
    std::optional<localserver::LocalServer> server_;
    std::optional<Application> application_;
};

void Require(benchmark::State& state, bool wentWell) {
    if (!wentWell) state.SkipWithError("the play stalled or recorded an error");
}

void StartUp(benchmark::State& state) {
    Sitting sitting;
    sitting.Stop();
    for ([[maybe_unused]] auto iteration : state) {
        sitting.Start();
        Require(state, sitting.PlayUntil([] { return IsIn(State::Title); }));
    }
}

/// The processor's time leaves out the wait for the disk.
void LocalSave(benchmark::State& state) {
    Sitting sitting;
    Require(state, sitting.PlayUntil([&] { return sitting.observer.floor == 5 && IsIn(State::Turn); }));
    for ([[maybe_unused]] auto iteration : state) {
        if (!UserDataManager::Instance().SaveLocalData()) return state.SkipWithError("the disk refused the save");
    }
    state.counters["bytes"] = static_cast<double>(UserDataManager::Instance().SaveFileBytes().size());
}

void Run(benchmark::State& state) {
    Sitting sitting;
    double milliseconds[2] = {};
    double frames[2] = {};
    for ([[maybe_unused]] auto iteration : state) {
        Require(state, sitting.PlayUntil([&] {
            const State now = DungeonManager::Instance().state();
            const bool isBattle = now >= State::FirstAttackTurn && now <= State::Event;
            milliseconds[isBattle] += sitting.lastFrameMilliseconds;
            ++frames[isBattle];
            return sitting.observer.runs.size() == 2;
        }));
    }
    const auto speed = [](double frameCount, double spent) { return frameCount * kStep * 1000 / spent; };
    state.counters["times_real_time"] = speed(frames[0] + frames[1], milliseconds[0] + milliseconds[1]);
    state.counters["in_battle"] = speed(frames[1], milliseconds[1]);
}

void Memory(benchmark::State& state) {
    Sitting sitting;
    for ([[maybe_unused]] auto iteration : state) {
        for (const std::size_t runs : {2, 10}) {
            Require(state, sitting.PlayRuns(runs));
            state.counters["MB_after_" + std::to_string(runs)] = ResidentMegabytes();
        }
    }
}

void DrawnRun(benchmark::State& state, Quality quality) {
    Sitting sitting;
    OffscreenRenderer renderer;
    QualityManager::Instance().SetQualitySetting(quality);
    renderer.Draw();

    std::vector<double> frames;
    double longestBehindBlack = 0;
    for ([[maybe_unused]] auto iteration : state) {
        Require(state, sitting.PlayUntil([&] {
            const Ref<Image> fade = DungeonManager::Instance().fadeImage;
            const bool isFading = fade->GetObject()->IsActiveSelf();
            const bool isChangingRoom = isFading && fade->color.a > 0.9f;
            const std::int64_t place = Time::FrameCount() % kFramesInPeriod;
            if (isFading || place <= kFramesInStretch) {
                const auto start = Clock::now();
                renderer.Draw();
                const double frame = sitting.lastFrameMilliseconds + MillisecondsSince(start);
                if (place > 0 && place <= kFramesInStretch) frames.push_back(frame);
                if (isChangingRoom) longestBehindBlack = std::max(longestBehindBlack, frame);
            }
            return sitting.observer.runs.size() == 2;
        }));
    }
    std::ranges::sort(frames);
    state.counters["ms_p50"] = frames[frames.size() / 2];
    state.counters["ms_p99"] = frames[frames.size() * 99 / 100];
    state.counters["ms_room_change"] = longestBehindBlack;
    state.counters["MB"] = ResidentMegabytes();
}

/// Whether the window's picture shows anything but the black of a window that has not been drawn in yet. Its GL
/// context must be current, and the picture not yet overdrawn.
bool WindowShowsSomething() {
    constexpr std::uint8_t kAboveBlack = 24;
    const Vec2 size = App().ScreenSize();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x * size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, static_cast<int>(size.x), static_cast<int>(size.y), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) > kAboveBlack) return true;
    }
    return false;
}

/// Wall time from opening the window of a first start to the first picture in it that is not plain black: what a new
/// player waits before the game shows a sign of life. The window is one of SDL's that shows nothing, whose picture
/// stays readable after it has been shown.
void FirstPicture(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto options = ApplicationOptions::Installed();
    options.dataFolder = std::filesystem::temp_directory_path() / ("duskfall-bench-" + std::to_string(getpid()));
    options.screenSize = {1280, 720};
    UseServer(options, "http://127.0.0.1:1");
    int frames = 0;
    for ([[maybe_unused]] auto iteration : state) {
        std::filesystem::remove_all(options.dataFolder);
        std::optional<double> shownAfter;
        const auto start = Clock::now();
        const int exitCode = RunInWindow("Duskfall Cards", options, [&] {
            frames = 0;
            const auto look = [&] {
                if (!shownAfter && WindowShowsSomething()) shownAfter = MillisecondsSince(start);
                if (shownAfter) App().Quit();
            };
            // The loading sign is up before the first frame.
            look();
            App().AddSystem(
                Phase::Draw,
                [&, look] {
                    ++frames;
                    look();
                },
                1);
            Boot();
        });
        if (exitCode != 0 || !shownAfter) return state.SkipWithError("the window showed nothing");
        state.SetIterationTime(*shownAfter / 1000);
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(options.dataFolder);
}

BENCHMARK(FirstPicture)->Name("Game/FirstPicture")->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartUp)->Name("Game/StartUp")->Iterations(5)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LocalSave)->Name("Game/LocalSave")->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Run)->Name("Game/Run")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Memory)->Name("Game/Memory")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DrawnRun, Low, Quality::Low)->Name("Game/Drawn/Low")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DrawnRun, High, Quality::High)->Name("Game/Drawn/High")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace game
