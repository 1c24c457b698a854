#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/application.h"
#include "game/server/rt_records.h"
#include "localserver/http_listener.h"
#include "localserver/schema.h"

namespace localserver {

struct ServerOptions {
    /// The tables and secrets of a game that runs with `game`, and players kept in `dataFolder`.
    static ServerOptions For(const engine::ApplicationOptions& game, std::filesystem::path dataFolder);

    std::filesystem::path dataFolder;
    std::filesystem::path tablesFolder;
    std::string accessKey;
    std::string dataPassword;
    /// 0 picks a free one.
    int port = 0;
    /// Where the clock stands until it is set again. Without it the machine's clock is read.
    std::optional<UnixTime> time;
    /// Where to add a line for every request committed, if anywhere (see `Ledger`).
    std::optional<std::filesystem::path> ledger;
    /// Sees every request first, its form whole, on one of the server's threads, and may answer in the server's place.
    std::function<std::optional<Reply>(const Request&)> intercept;
    /// Told after each step of the migration of the players' file, on the migration's thread, with the steps done and
    /// whether any is left. The next step waits for it, while the requests go on being answered.
    std::function<void(int done, bool isLeft)> afterMigrationStep;
};

/// The largest body that a request to the route may have; a larger one is refused unread. The save is the one large
/// request: the save file in base64, of which the form escapes a few letters. A save with every collection and list
/// full, the longest offline history that the server takes and a long run in it comes to 900 KB as a request even if
/// its JSON did not shrink at all when gzipped, and one at the fifth floor to 3 KB; saves, and the account link that
/// carries one, have over eight times that room. Every other request is a few numbers and lists of ids, of which an
/// offline history of 10,000 boxes in each list is the longest at some 320 KB.
inline constexpr std::size_t kLargestSaveRequest = std::size_t{8} << 20;
inline constexpr std::size_t kLargestRequest = std::size_t{1} << 20;
/// No route's record has more values than an offline history of that length.
inline constexpr std::size_t kMostRequestValues = std::size_t{1} << 16;

std::size_t LargestRequestTo(std::string_view route);

/// What the server keeps from one request to the next, and the most that one request made it do under its lock.
struct ServerLoad {
    /// Kept so that a resent request is answered as it was before: the receipts of sign-ins and those of acts.
    std::size_t keptBytes = 0;
    std::size_t keptReceipts = 0;
    /// The most request text that one request had read while it held the lock.
    std::size_t mostTextReadLocked = 0;
    /// The most rows that one request stepped over in scans of a whole table: none, where every table that a request
    /// reads is read through an index, whatever the tables hold.
    std::int64_t mostRowsScanned = 0;
    /// The most steps of SQLite's machine that one request took while it held the lock: the work that any other
    /// request waits behind, counted, as a busy machine cannot stretch it.
    std::int64_t mostStepsLocked = 0;
    /// The longest that one request held the lock. A figure to look at only, since a busy machine stretches it.
    std::chrono::nanoseconds longestHold{};
    /// The steps that the migration of the players' file has done since the start, and whether it has more to do.
    int migrationSteps = 0;
    bool isMigrating = true;
};

/// The game server and the game-data server of one machine, listening on loopback for as long as this lives. It needs
/// no `Application`, and every operation is safe on any thread.
class LocalServer {
public:
    /// Throws when the tables, the database or the port cannot be had.
    explicit LocalServer(ServerOptions options);
    ~LocalServer();

    /// Such as "http://127.0.0.1:40123".
    std::string Address() const;

    void SetTime(UnixTime time);
    /// What the server check answers from now on: maintenance, a client update, a data version.
    void SetStatus(game::RTCheckServerResultData status);
    /// Adds or replaces a table, for downloads and for the server's own prices and rewards.
    void SetTable(const std::string& name, std::string_view json);

    /// What the listener calls for a request that is not intercepted.
    Reply Answer(const Request& request);

    ServerLoad Load() const;

private:
    struct State;
    class Turn;
    /// Does what the start does once for a file that an earlier server left, a step at a time, each when no request
    /// is waiting.
    void Migrate();

    std::unique_ptr<State> state_;
    std::unique_ptr<HttpListener> listener_;
    std::thread migrating_;
};

}  // namespace localserver
