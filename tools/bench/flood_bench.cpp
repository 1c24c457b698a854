#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <optional>
#include <random>
#include <thread>

#include "engine/data/json.h"
#include "engine/net/http_transfer.h"
#include "engine/storage/codecs.h"
#include "game/server/protocol.h"
#include "localserver/local_server.h"

// What the game waits for its own requests while another program of the machine, with the access key and an account
// of its own, floods the local server over loopback, beside what it waits on a quiet server. Each figure is the game's
// longest wait over its requests, those that it gave up on after its patience of 15 s included; `cutOff` counts those
// that were not answered.

namespace game {
namespace {

using Clock = std::chrono::steady_clock;
using namespace routes;
using namespace std::chrono_literals;

constexpr auto kGamePatience = 15s;
/// The game's requests under each attack, a few where each comes after a flood of its own.
constexpr int kGameRequests = 10;
constexpr int kGameRequestsAfterFloods = 3;
/// A save as large as the listener takes for one, and the game's own largest.
constexpr std::size_t kFloodSaveBytes = std::size_t{5} << 20;
constexpr std::size_t kGameSaveBytes = 700 << 10;

/// Bytes that gzip cannot shrink, as a save's are.
std::string Noise(std::size_t size) {
    std::mt19937_64 random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

/// A connection of the flooding program, closed when this is destroyed.
class Connection {
public:
    explicit Connection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const sockaddr_in address{.sin_family = AF_INET,
                                  .sin_port = htons(static_cast<std::uint16_t>(port)),
                                  .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) Close();
    }
    Connection(Connection&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}
    ~Connection() { Close(); }

    void Send(std::string_view bytes) {
        while (socket_ >= 0 && !bytes.empty()) {
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
    void Close() {
        if (socket_ >= 0) ::close(std::exchange(socket_, -1));
    }

private:
    int socket_ = -1;
};

/// A server of its own on a fresh folder, with the flooding program's player and the game's signed in.
class Neighbourhood {
public:
    Neighbourhood() : server_(Options()) {
        port_ = std::stoi(server_.Address().substr(server_.Address().rfind(':') + 1));
        floodToken_ = SignUp("flood");
        gameToken_ = SignUp("game");
    }

    std::string Request(ServerRoute route, std::string_view json, bool asTheFlood) const {
        const engine::Form form{{{"authKey", accessKey_},
                                 {"token", asTheFlood ? floodToken_ : gameToken_},
                                 {"requestData", std::string(json)}}};
        const std::string body = form.Encode();
        return fmt::format(
            "POST {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: {}\r\n\r\n{}",
            route.path, port_, body.size(), body);
    }

    /// The flooding program's own save, which each of its loads then asks for.
    void SaveForTheFlood(std::size_t size) {
        Answer(floodToken_, kSave, engine::WriteJson(engine::ToValue(RTSaveUserDataRequest{1, {Noise(size)}})));
    }

    /// How long the game waited for its answer, and whether it came.
    std::pair<double, bool> AskAsTheGame(ServerRoute route, std::string json) const {
        const engine::Form form{{{"authKey", accessKey_}, {"token", gameToken_}, {"requestData", std::move(json)}}};
        const auto start = Clock::now();
        engine::HttpTransfer transfer(server_.Address() + std::string(route.path), form, kGamePatience);
        transfer.Finish();
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        return {waited, transfer.Response().status == engine::kHttpOk};
    }

    int Port() const { return port_; }

private:
    localserver::ServerOptions Options() {
        auto options = localserver::ServerOptions::For(engine::ApplicationOptions::Installed(), folder_.path);
        accessKey_ = options.accessKey;
        return options;
    }

    std::string Answer(const std::string& token, ServerRoute route, std::string json) {
        engine::Form form{{{"authKey", accessKey_}, {"token", token}, {"requestData", std::move(json)}}};
        const localserver::Reply reply = server_.Answer({std::string(route.path), std::move(form)});
        const engine::Value envelope = engine::ParseJson(engine::Gunzip(reply.body).value_or("{}"));
        const auto* tokenData = envelope.Find("tokenData");
        return tokenData ? tokenData->At("token").AsString() : "";
    }

    std::string SignUp(std::string_view id) {
        return Answer("", kRegister, fmt::format(R"({{"account":{{"kind":2,"id":"bench-{}"}},"reset":true}})", id));
    }

    /// Made before the server and removed after it.
    struct Folder {
        Folder() {
            static int made = 0;
            path = std::filesystem::temp_directory_path() / fmt::format("duskfall-flood-{}-{}", getpid(), ++made);
        }
        ~Folder() { std::filesystem::remove_all(path); }
        std::filesystem::path path;
    };
    Folder folder_;
    std::string accessKey_;
    localserver::LocalServer server_;
    int port_ = 0;
    std::string floodToken_, gameToken_;
};

/// The game's small request: its offline history of a day that earned nothing.
constexpr const char* kGameHistory = R"({"diamondHistory":0})";

/// Runs `attack` beside the game's requests, and reports the game's longest wait and how many went unanswered.
void Measure(benchmark::State& state, const std::function<void(Neighbourhood&)>& prepare,
             const std::function<std::pair<double, bool>(Neighbourhood&)>& ask, int requests = kGameRequests) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    double longest = 0;
    int cutOff = 0;
    for (auto _ : state) {
        Neighbourhood neighbourhood;
        prepare(neighbourhood);
        for (int i = 0; i < requests; ++i) {
            const auto [waited, answered] = ask(neighbourhood);
            longest = std::max(longest, waited);
            cutOff += !answered;
        }
        state.SetIterationTime(longest);
    }
    state.counters["cutOff"] = cutOff;
}

std::pair<double, bool> History(Neighbourhood& neighbourhood) {
    return neighbourhood.AskAsTheGame(kOfflineHistory, kGameHistory);
}

std::pair<double, bool> Save(Neighbourhood& neighbourhood) {
    static const std::string save =
        engine::WriteJson(engine::ToValue(RTSaveUserDataRequest{1, {Noise(kGameSaveBytes)}}));
    return neighbourhood.AskAsTheGame(kSave, save);
}

/// Loads of the flood's large save, each sent and hung up at once, before each request of the game's.
void LoadsSentAndClosed(benchmark::State& state) {
    const int loads = static_cast<int>(state.range(0));
    Measure(
        state, [](Neighbourhood& neighbourhood) { neighbourhood.SaveForTheFlood(kFloodSaveBytes); },
        [loads](Neighbourhood& neighbourhood) {
            const std::string load = neighbourhood.Request(kLoad, "null", true);
            for (int i = 0; i < loads; ++i) Connection(neighbourhood.Port()).Send(load);
            return History(neighbourhood);
        },
        kGameRequestsAfterFloods);
}

/// Sign-ins of the flood's account, kept in flight while the game asks.
void SignInsInFlight(benchmark::State& state) {
    const int signIns = static_cast<int>(state.range(0));
    Measure(
        state, [](Neighbourhood&) {},
        [signIns](Neighbourhood& neighbourhood) {
            const std::string login =
                neighbourhood.Request(kLogin, R"({"account":{"kind":2,"id":"bench-flood"}})", true);
            std::vector<Connection> inFlight;
            for (int i = 0; i < signIns; ++i) inFlight.emplace_back(neighbourhood.Port()).Send(login);
            return History(neighbourhood);
        },
        kGameRequestsAfterFloods);
}

/// New connections, as many as can be made, while the game sends its largest save.
void NewConnections(benchmark::State& state) {
    const std::size_t open = static_cast<std::size_t>(state.range(0));
    Measure(
        state, [](Neighbourhood&) {},
        [open](Neighbourhood& neighbourhood) {
            std::atomic<bool> done = false;
            std::thread flood([&] {
                std::deque<Connection> connections;
                while (!done) {
                    connections.emplace_back(neighbourhood.Port());
                    if (connections.size() > open) connections.pop_front();
                }
            });
            const auto asked = Save(neighbourhood);
            done = true;
            flood.join();
            return asked;
        });
}

void Quiet(benchmark::State& state) {
    Measure(
        state, [](Neighbourhood&) {}, state.range(0) ? Save : History);
}

void Register(const char* name, void (*bench)(benchmark::State&), std::int64_t argument) {
    benchmark::RegisterBenchmark(name, bench)
        ->Arg(argument)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool kRegistered = [] {
    Register("Flood/Quiet/History", Quiet, 0);
    Register("Flood/Quiet/Save", Quiet, 1);
    Register("Flood/LoadsSentAndClosed", LoadsSentAndClosed, 200);
    Register("Flood/SignInsInFlight", SignInsInFlight, 1000);
    Register("Flood/NewConnections", NewConnections, 1000);
    return true;
}();

}  // namespace
}  // namespace game
