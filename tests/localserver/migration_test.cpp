#include "localserver/migration.h"

#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "localserver/accounts.h"
#include "localserver/local_server.h"
#include "pilot/crowded_server.h"
#include "support/test_server.h"
#include "tokens_table.h"

namespace localserver {
namespace {

using namespace game;
using namespace game::routes;
using enum RTErrorCode;

constexpr int kPlayers = 20'000;
constexpr PlayerId kKept = 5;
constexpr PlayerId kNamed = kPlayers;

/// A players' file as an earlier server left it: tokens of ended sign-ins by the ten thousand, kept without a player,
/// and nicknames without their looks. Player `kKept` signs in with "live", and "ended" is one of its ended sign-ins;
/// "dead" is a token kept without a player. Each of the last two has a receipt.
void FillAsAnEarlierServer(const std::filesystem::path& folder) {
    pilot::FillCrowd(folder, {.players = kPlayers, .endedSignIns = 2, .fullPlayers = 0});
    Database database(folder / "players.db", kSchema);
    database.Execute("DELETE FROM tokens WHERE player = ?", kKept);
    database.Execute("INSERT INTO tokens (digest, player) VALUES (?, ?)", SignInDigestOf("live"), kKept);
    database.Execute("INSERT INTO tokens (digest, player) VALUES (?, NULL)", SignInDigestOf("dead"));
    database.Execute("INSERT INTO ended_tokens (player, digest) VALUES (?, ?)", kKept, SignInDigestOf("ended"));
    for (const char* token : {"live", "dead"}) {
        database.Execute(
            "INSERT INTO receipts (sign_in, serial_used, serial_issued, digest, reply) VALUES (?1, '', '', ?2, '')",
            SignInDigestOf(token), token);
    }
    database.Execute("UPDATE players SET nickname = 'Dusk1' WHERE id = 1");
    database.Execute("UPDATE players SET nickname = 'Last1' WHERE id = ?", kNamed);
}

/// The tokens that sign a player in, as (digest, player).
std::vector<std::pair<std::string, PlayerId>> LiveTokens(Database& database) {
    std::vector<std::pair<std::string, PlayerId>> tokens;
    Rows rows = database.Query("SELECT digest, player FROM tokens WHERE player IS NOT NULL ORDER BY digest");
    while (rows.Next()) tokens.emplace_back(rows.Bytes(0), rows.Int64(1));
    return tokens;
}

/// What a finished migration leaves, whatever came between its steps.
void ExpectMigrated(Database& database) {
    ExpectOnlyLiveTokens(database);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE 'live_tokens%'"), 0);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM nickname_skeletons WHERE player IN (1, 20000)"), 2);
}

/// Holds the migration after each of its steps until the test lets it go on.
class Baton {
public:
    void AfterStep(int done, bool isLeft) {
        std::unique_lock lock(mutex_);
        done_ = done;
        isLeft_ = isLeft;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_ >= done; });
    }
    /// Waits for the next step to end; whether one is left after it.
    bool WaitForStep() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_ > released_; });
        return isLeft_;
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = done_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int done_ = 0;
    int released_ = 0;
    bool isLeft_ = true;
};

// The server listens at once, and between any two steps of the migration every request is answered as it will be once
// the file is migrated: a token kept without a player signs no one in, an ended sign-in is told so, and a name that
// looks like one taken before is refused though its look has not been noted yet. The player who signs in again at
// every step keeps only the latest sign-in, whichever part of the tokens the migration was at.
TEST(MigrationTest, EveryRequestIsAnsweredBetweenTheStepsAsOnceTheFileIsMigrated) {
    const engine::TemporaryFolder folder;
    FillAsAnEarlierServer(folder.Path());
    const engine::ApplicationOptions game = engine::ApplicationOptions::Installed();
    Baton baton;
    ServerOptions options = ServerOptions::For(game, folder.Path());
    options.afterMigrationStep = [&](int done, bool isLeft) { baton.AfterStep(done, isLeft); };
    LocalServer server(options);
    const auto client = [&](std::string token) {
        ServerClient client([&](const Request& request) { return server.Answer(request); }, game);
        client.token = std::move(token);
        return client;
    };
    ServerClient again = client("");
    std::string ended;
    ServerClient named = client("");
    named.SignIn({RTUserKind::Custom, "named"});

    int steps = 0;
    for (bool isLeft = true; isLeft; baton.Release()) {
        isLeft = baton.WaitForStep();
        ++steps;
        SCOPED_TRACE(steps);
        EXPECT_EQ(client("live").Post(kCheckToken), None);
        EXPECT_EQ(client("ended").Post(kCheckToken), TokenOtherLogined);
        EXPECT_EQ(client("dead").Post(kCheckToken), TokenError);
        again.SignIn(pilot::CrowdAccount(7));
        EXPECT_EQ(again.Post(kCheckToken), None);
        if (!ended.empty()) EXPECT_EQ(client(ended).Post(kCheckToken), TokenOtherLogined);
        ended = again.token;
        if (steps == 1) {
            EXPECT_EQ(named.Post(kSetNickname, RTSetNicknameRequest{"\uFF2C\uFF41\uFF53\uFF54\uFF11"}),
                      NicknameReduplication);
        }
        EXPECT_EQ(server.Load().migrationSteps, steps);
    }
    // The tokens, three for every live one, were read a bounded number at a time.
    EXPECT_GE(steps, 3 * kPlayers / DeadTokenSweep::kRowsPerStep);
    EXPECT_FALSE(server.Load().isMigrating);
    EXPECT_EQ(named.Post(kSetNickname, RTSetNicknameRequest{"Dusk\u00B9"}), NicknameReduplication);
    EXPECT_EQ(named.Post(kSetNickname, RTSetNicknameRequest{"Named"}), None);
    EXPECT_EQ(client("live").Post(kCheckToken), None);
    EXPECT_EQ(again.Post(kCheckToken), None);
    EXPECT_EQ(client("dead").Post(kCheckToken), TokenError);

    Database database(folder.Path() / "players.db", kSchema);
    ExpectMigrated(database);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM tokens"), kPlayers + 1);
}

// Whichever step a kill comes after, the next start finishes the migration, and keeps every token that signs a player
// in and no other.
TEST(MigrationTest, AKillAfterAnyStepLeavesAFileThatTheNextStartFinishes) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const engine::TemporaryFolder pristine;
    FillAsAnEarlierServer(pristine.Path());
    const auto live = [&] {
        Database database(pristine.Path() / "players.db", kSchema);
        database.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        return LiveTokens(database);
    }();
    const engine::ApplicationOptions game = engine::ApplicationOptions::Installed();

    int steps = 0;
    for (int killedAfter = 1;; ++killedAfter) {
        SCOPED_TRACE(killedAfter);
        const engine::TemporaryFolder folder;
        std::filesystem::copy_file(pristine.Path() / "players.db", folder.Path() / "players.db");
        ServerOptions options = ServerOptions::For(game, folder.Path());
        options.afterMigrationStep = [&](int done, bool isLeft) {
            if (done == killedAfter) _exit(isLeft ? 0 : 1);
        };
        const bool isLeft = [&] {
            bool killedMidway = false;
            EXPECT_EXIT(
                {
                    const LocalServer server(options);
                    for (;;) pause();
                },
                [&](int status) {
                    killedMidway = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                    return WIFEXITED(status);
                },
                "");
            return killedMidway;
        }();
        if (!isLeft) break;
        steps = killedAfter;

        std::promise<void> migrated;
        options.afterMigrationStep = [&](int, bool isLeft) {
            if (!isLeft) migrated.set_value();
        };
        {
            LocalServer server(options);
            EXPECT_EQ(ServerClient([&](const Request& request) { return server.Answer(request); }, game)
                          .Ask<RTUserLoginResultData>(kLogin, RTUserLoginRequestData{pilot::CrowdAccount(0)})
                          .playerData.accounts.size(),
                      1u);
            migrated.get_future().wait();
        }
        Database database(folder.Path() / "players.db", kSchema);
        ExpectMigrated(database);
        // Player 1 signed in anew; every other live token is the one the earlier server left.
        auto after = LiveTokens(database);
        std::erase_if(after, [](const auto& token) { return token.second == 1; });
        auto before = live;
        std::erase_if(before, [](const auto& token) { return token.second == 1; });
        EXPECT_EQ(after, before);
    }
    EXPECT_GE(steps, 3 * kPlayers / DeadTokenSweep::kRowsPerStep);
}

}  // namespace
}  // namespace localserver
