#include <fmt/format.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "engine/scene/input.h"
#include "engine/storage/save_file.h"
#include "game/app/boot.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/player/user_data_manager.h"
#include "pilot/player.h"
#include "support/game_test.h"
#include "support/test_server.h"

namespace game {
namespace {

constexpr Vec2 kWindow{960, 540};

/// A shell command that runs until it is stopped or this is destroyed.
class Process {
public:
    explicit Process(const std::string& command) {
        const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
        if (posix_spawnp(&id_, "sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
            throw Error(command);
    }
    ~Process() { Stop(); }

    /// Its exit status, once it has been asked to end.
    int Stop() {
        if (id_ != 0) kill(id_, SIGTERM);
        return Wait();
    }
    int Wait() {
        if (id_ != 0) waitpid(std::exchange(id_, 0), &status_, 0);
        return status_;
    }
    bool HasEnded() {
        if (id_ != 0 && waitpid(id_, &status_, WNOHANG) == id_) id_ = 0;
        return id_ == 0;
    }

private:
    pid_t id_ = 0;
    int status_ = 0;
};

struct Gesture {
    Vec2 from;
    Vec2 to;

    /// As arguments of xdotool, whose y runs downwards.
    std::string Spelt() const {
        const auto moveTo = [](Vec2 point) {
            return fmt::format("mousemove {:.0f} {:.0f} sleep 0.15", point.x, kWindow.y - point.y);
        };
        const std::string drag = from == to ? "" : moveTo(from + Vec2{0, 60}) + " " + moveTo(to);
        return fmt::format("{} mousedown 1 sleep 0.15 {} mouseup 1 sleep 0.2 ", moveTo(from), drag);
    }
};

class WindowTest : public ServerTest {
public:
    /// What the pilot does, with no window, from an empty save up to its first card.
    std::string RehearseFirstCard() {
        options.screenSize = kWindow;
        RestartOnline();
        Boot();
        pilot::Player::Join(pilot::Policy::careful, 1);

        std::string script;
        Gesture gesture;
        const bool played = RunUntil(
            [&] {
                const Input& input = App().GetInput();
                if (input.WasPointerPressed()) gesture.from = input.PointerPosition();
                gesture.to = input.PointerPosition();
                if (input.WasPointerReleased() && !script.ends_with(gesture.Spelt())) script += gesture.Spelt();
                return DungeonManager::IsInstance() && !DungeonManager::Instance().RunningCards().empty();
            },
            120);
        EXPECT_TRUE(played);
        return script;
    }

    /// The first line that is written into the pipe, which waits for its writer however long it takes to come.
    static std::string AwaitLine(const std::filesystem::path& pipe) {
        std::ifstream in(pipe);
        std::string line;
        if (!std::getline(in, line)) throw Error("nothing was written to " + pipe.string());
        return line;
    }
};

// The window keeps its own time, so the rehearsed gestures are repeated until they have had their effect. The guide
// ignores those that come out of turn.
TEST_F(WindowTest, TheRealWindowIsPlayedByMouseThroughTheFirstCardAndSavesWhenClosed) {
    const std::string gestures = RehearseFirstCard();
    Shutdown();

    const TemporaryFolder folder;
    const std::string in = folder.Path();
    ASSERT_EQ(::mkfifo((folder.Path() / "display").c_str(), 0600), 0);
    Process screen(
        fmt::format("exec Xvfb -displayfd 1 -nolisten tcp -screen 0 {}x{}x24 >{}/display", kWindow.x, kWindow.y, in));
    const std::string display = "DISPLAY=:" + AwaitLine(folder.Path() / "display");
    // D-Bus and the GL driver leave blocks behind, and the driver is unloaded before a suppression could name it.
    Process game(
        fmt::format("{} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DUSKFALL_LOG=info LANG=C LSAN_OPTIONS=detect_leaks=0 "
                    "exec '{}' --data {}/data --server {} --window {}x{} 2>{}/log",
                    display, (ProgramFolder() / "duskfall").string(), in, server->Address(), kWindow.x, kWindow.y, in));

    const auto log = [&] { return ReadWholeFile(folder.Path() / "log").value_or(""); };
    const auto hasPlayed = [&] { return log().find("plays card") != std::string::npos; };
    // As many rounds as a busy machine takes; a game that stops taking gestures is one that has ended.
    while (!hasPlayed() && !game.HasEnded()) ASSERT_EQ(Process(display + " exec xdotool " + gestures).Wait(), 0);
    EXPECT_TRUE(hasPlayed()) << log();
    // The file clock is read coarsely, so a write just after this may carry a time a little before it.
    const auto closedAt = std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(20);
    EXPECT_EQ(game.Stop(), 0) << log();
    EXPECT_THAT(log(), testing::Not(testing::HasSubstr("error: ")));

    options.dataFolder = folder.Path() / "data";
    RestartOffline();
    LoadShippedTables();
    UserDataManager::Instance().Initialize();
    // Until the guided battle is won every start makes its run anew, so the close keeps the player record as the
    // battle found it, with no run.
    EXPECT_GE(std::filesystem::last_write_time(engine::SaveFile().Path()), closedAt);
    const auto player = engine::SaveFile().Load(UserDataPlayer::Name);
    ASSERT_TRUE(player);
    EXPECT_FALSE(FromValue<UserDataPlayer>(*player).isEnteredDungeon);
    EXPECT_FALSE(engine::SaveFile().KeyExists(UserDataDungeon::Name));
}

}  // namespace
}  // namespace game
