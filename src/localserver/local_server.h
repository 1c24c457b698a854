#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
    /// Sees every request first, on one of the server's threads, and may answer in the server's place.
    std::function<std::optional<Reply>(const Request&)> intercept;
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

private:
    struct State;
    std::unique_ptr<State> state_;
    std::unique_ptr<HttpListener> listener_;
};

}  // namespace localserver
