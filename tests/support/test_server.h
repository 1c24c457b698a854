#pragma once

#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <mutex>

#include "engine/data/json.h"
#include "localserver/local_server.h"
#include "support/engine/engine_test.h"

namespace game {

enum class ServerFault {
    Status500,
    Status502,
    /// Status 503, as a server says that has no room for the sender's request now.
    Status503,
    /// Status 404 with a web page.
    HtmlPage,
    /// Status 200 with bytes that are not gzip.
    Garbage,
    /// Status 200 with gzipped text that is not JSON.
    NotJson,
    /// No answer until the fault is mended. Lower the setting `requestTimeoutSeconds` first.
    Silence,
};

/// The real local server on a folder of its own. It remembers what it was asked, and can be made to misbehave.
class TestServer {
public:
    static constexpr int kAlways = std::numeric_limits<int>::max();

    explicit TestServer(const engine::ApplicationOptions& game);
    ~TestServer();

    localserver::LocalServer* operator->() { return &*server_; }
    /// Where the players are kept.
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    /// Stops the server and starts it again on the same players, at a new address.
    void Restart();
    /// Restarts the server with its ledger kept in the file.
    void KeepLedger(std::filesystem::path file);

    /// The next `times` requests for the route fail that way, and never reach the real server.
    void Break(std::string_view route, ServerFault fault, int times = kAlways);
    void Can(std::string_view route, localserver::Reply reply, int times = kAlways);
    /// A game-server reply with this text.
    void CanJson(std::string_view route, std::string_view text, int times = kAlways);
    void Mend();

    /// The forms sent to a route, and all routes asked for, oldest first.
    std::vector<engine::Form> Forms(std::string_view route);
    std::vector<std::string> Routes();
    void ForgetRequests();

private:
    struct Canned {
        /// Absent for silence.
        std::optional<localserver::Reply> reply;
        int times = 0;
    };

    std::optional<localserver::Reply> Intercept(const localserver::Request& request);

    engine::TemporaryFolder folder_;
    std::mutex mutex_;
    std::condition_variable mended_;
    std::map<std::string, Canned> canned_;
    std::vector<localserver::Request> requests_;
    localserver::ServerOptions options_;
    std::optional<localserver::LocalServer> server_;
};

/// Someone else who talks to the server, past its faults and its memory: a rival, or the player on another device.
class ServerClient {
public:
    using Answering = std::function<localserver::Reply(const localserver::Request&)>;

    ServerClient(TestServer& server, const engine::ApplicationOptions& game);
    /// To a server of the test's own.
    ServerClient(Answering answer, const engine::ApplicationOptions& game);

    /// Logs in with the account, registering it first if need be, which ends that player's earlier sign-in.
    ServerDataPlayer SignIn(const ServerDataAccount& account, int timezone = 0);
    /// Adds to the diamonds, in hundredths, and to the owned boxes.
    void Grant(int diamonds, std::vector<int> boxes = {});

    /// The result code; the reply's record is then in `result`.
    RTErrorCode Post(ServerRoute route, std::optional<std::string> requestJson = {});
    template <engine::HasFields Request>
    RTErrorCode Post(ServerRoute route, const Request& request) {
        return Post(route, engine::WriteJson(engine::ToValue(request)));
    }

    /// The record of a request that is expected to succeed.
    template <class Result, class... Request>
    Result Ask(ServerRoute route, const Request&... request) {
        EXPECT_EQ(Post(route, request...), RTErrorCode::None) << route.path;
        return engine::FromValue<Result>(result);
    }

    std::string accessKey;
    std::string token;
    /// Sent with every request while set, as the game names an act.
    std::optional<std::string> actId;
    engine::Value result;

private:
    Answering answer_;
};

/// An application whose game server and game-data server are `server`. The two clocks start together.
class ServerTest : public engine::EngineTest {
public:
    ServerTest();

    void RestartOnline();
    /// With an address at which nothing listens.
    void RestartOffline();

    ServerClient NewClient() { return {server, options}; }
    /// The account that the running game registers under.
    static ServerDataAccount DeviceAccount();

    TestServer server{options};
};

}  // namespace game
