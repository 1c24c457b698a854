// The local server beside a hostile program of the same machine: the real server in a process of its own on loopback,
// attacked while a bystander, the game, asks it something every few hundredths of a second. Each attack says how long
// the bystander waited at most and what the server grew by, and fails on what the game cannot bear: a request of the
// game's left unanswered, or answered only after the attack's. How long the game waits under each attack, beside a
// quiet run, is measured by `duskfall-bench --benchmark_filter=Flood/`.

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <random>
#include <thread>

#include "engine/base/files.h"
#include "engine/data/json.h"
#include "engine/net/http_transfer.h"
#include "engine/storage/codecs.h"
#include "game/server/reply_reader.h"
#include "game/server/rt_records.h"
#include "localserver/local_server.h"
#include "support/engine/engine_test.h"
#include "support/loopback_peer.h"

namespace localserver {
namespace {

using namespace std::chrono_literals;
using namespace game::routes;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
using support::HeadOf;
using support::LoopbackPeer;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSKFALL_SANITIZED 1
#endif
#endif
#ifdef DUSKFALL_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/// The game gives up on a server that has been silent this long.
constexpr auto kGamePatience = 15s;
/// The largest requests of every route, on tables that other players have filled, take no more than this many times
/// as long as on the same file before they came.
constexpr int kMostSlowdownByOthers = 4;
constexpr std::size_t kMegabyte = std::size_t{1} << 20;
/// What AddressSanitizer keeps of freed memory, by default, to catch a use after it is freed.
constexpr std::size_t kQuarantine = kSanitized ? 256 * kMegabyte : 0;
constexpr int kLongestList = 10'000;
constexpr int kBoxId = 1;

/// How hard each attack is.
struct Scale {
    const char* name;
    std::chrono::seconds attack;
    int slowPeers;
    int idlePeers;
    std::size_t headBytes;
    int emptyFieldForms;
    /// Each holds as many boxes as an offline history may bring, in both lists.
    int fullPlayers;
    int signIns;
    /// Requests of one sender that the game's own come after, and the game's saves under a flood of new connections.
    int floodRequests;
    int savesUnderFlood;
};

const Scale kShort{"short", 4s, 32, 300, 16 * kMegabyte, 14, 5, 300, 200, 10};
const Scale kLong{"long", 30s, 256, 800, 256 * kMegabyte, 14, 150, 3000, 1000, 100};

void PrintTo(const Scale& scale, std::ostream* out) {
    *out << scale.name;
}

void Report(const Scale& scale, std::string_view attack, std::string_view figures) {
    std::cout << fmt::format("neighbour: {} {}: {}", scale.name, attack, figures) << std::endl;
}

/// The program that is attacked: this build's server, unless NEIGHBOUR_SERVER names another one.
std::string ServerProgram() {
    const char* other = std::getenv("NEIGHBOUR_SERVER");
    return other ? other : (engine::ProgramFolder() / "duskfall-server").string();
}

/// `duskfall-server` in a process of its own, stopped when this is destroyed.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& data, int port, std::optional<std::size_t> memoryLimit = {}) {
        int pipe[2];
        if (::pipe(pipe) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        const std::string program = ServerProgram(), folder = data.string(), portText = std::to_string(port);
        const std::string limit = memoryLimit ? fmt::format("ulimit -v {}; ", *memoryLimit / 1024) : "";
        const std::string script = limit + R"(exec "$0" "$@")";
        const char* arguments[] = {"sh",           "-c",     script.c_str(),   program.c_str(), "--data",
                                   folder.c_str(), "--port", portText.c_str(), nullptr};
        const int failed = posix_spawnp(&id_, "sh", &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        if (failed != 0) throw std::runtime_error("cannot start " + program);
        std::string line;
        for (char c = 0; ::read(pipe[0], &c, 1) == 1 && c != '\n';) line += c;
        ::close(pipe[0]);
        if (line.find("http://") == std::string::npos) throw std::runtime_error("the server did not start: " + line);
        address_ = line.substr(line.rfind(' ') + 1);
        port_ = std::stoi(address_.substr(address_.rfind(':') + 1));
    }
    ~ServerProcess() { Stop(); }

    void Stop() {
        if (id_ == 0) return;
        ::kill(id_, SIGTERM);
        ::waitpid(std::exchange(id_, 0), nullptr, 0);
    }
    bool IsAlive() const { return id_ != 0 && ::waitpid(id_, nullptr, WNOHANG) == 0; }

    const std::string& Address() const { return address_; }
    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

    /// What the process holds now, and the most it has held, in bytes.
    std::size_t Resident() const { return Status("VmRSS:"); }
    std::size_t Peak() const { return Status("VmHWM:"); }

private:
    std::size_t Status(std::string_view key) const {
        std::ifstream status(fmt::format("/proc/{}/status", id_));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with(key)) return std::stoull(line.substr(key.size())) * 1024;
        }
        return 0;
    }

    pid_t id_ = 0;
    std::string address_;
    int port_ = 0;
};

/// The game, asking the server's state again and again, as it does at every start.
class Bystander {
public:
    explicit Bystander(std::string address) : thread_([this, address = std::move(address)] { Ask(address); }) {}
    ~Bystander() { Stop(); }

    void Stop() {
        ended_ = true;
        if (thread_.joinable()) thread_.join();
    }
    Milliseconds LongestWait() const { return Milliseconds(longest_.load()); }
    int Unanswered() const { return unanswered_; }
    int Answered() const { return answered_; }
    std::string Figures() const {
        return fmt::format("the game waited at most {:.0f} ms ({} answered, {} unanswered)", LongestWait().count(),
                           Answered(), Unanswered());
    }

private:
    void Ask(const std::string& address) {
        const ServerOptions options = ServerOptions::For(engine::ApplicationOptions::Installed(), {});
        const engine::Form form{{{"authKey", options.accessKey},
                                 {"requestData", R"({"platform":2,"mode":"dev","clientVersion":"1.0.0"})"}}};
        while (!ended_) {
            const auto start = Clock::now();
            engine::HttpTransfer transfer(address + std::string(kCheckServer.path), form, kGamePatience);
            transfer.Finish();
            const double waited = Milliseconds(Clock::now() - start).count();
            longest_ = std::max(longest_.load(), waited);
            ++(transfer.Response().status == kOk ? answered_ : unanswered_);
            std::this_thread::sleep_for(50ms);
        }
    }

    std::atomic<bool> ended_ = false;
    std::atomic<double> longest_ = 0;
    std::atomic<int> answered_ = 0, unanswered_ = 0;
    std::thread thread_;
};

/// A player of the server, speaking as the game does.
class Player {
public:
    Player(const ServerProcess& server, std::string id) : server_(&server), id_(std::move(id)) {
        const auto reply =
            Ask(kRegister.path, fmt::format(R"({{"account":{{"kind":2,"id":"{}"}},"reset":true}})", id_));
        if (reply.errorCode != game::RTErrorCode::None) throw std::runtime_error("cannot register " + id_);
    }

    game::Envelope Ask(std::string_view path, std::string_view record) {
        lastForm = FormOf(record);
        return Send(path, lastForm);
    }
    /// The form again, as the game sends it once more when a reply was lost.
    game::Envelope Send(std::string_view path, const engine::Form& form) {
        const auto start = Clock::now();
        engine::HttpTransfer transfer(server_->Address() + std::string(path), form, kGamePatience);
        transfer.Finish();
        lastTime = Clock::now() - start;
        game::Envelope reply = game::ReadEnvelope(engine::Gunzip(transfer.Response().body).value_or(""));
        if (reply.tokenData) token_ = reply.tokenData->token;
        return reply;
    }
    void SignIn() { Ask(kLogin.path, fmt::format(R"({{"account":{{"kind":2,"id":"{}"}}}})", id_)); }
    int Diamonds() {
        const auto reply = Ask(kCheckAccount.path, fmt::format(R"({{"account":{{"kind":2,"id":"{}"}}}})", id_));
        return reply.responseData.At("playerData").At("diamondPoint").AsInt();
    }
    void Serve(const ServerProcess& server) { server_ = &server; }

    engine::Form lastForm;
    Clock::duration lastTime{};

private:
    engine::Form FormOf(std::string_view record) const {
        return {{{"authKey", accessKey_}, {"token", token_}, {"requestData", std::string(record)}}};
    }

    const ServerProcess* server_;
    std::string id_;
    std::string accessKey_ = ServerOptions::For(engine::ApplicationOptions::Installed(), {}).accessKey;
    std::string token_;
};

std::string ListOf(int count, int id) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::to_string(id);
    return list + "]";
}

/// Attacks for as long as the scale says, or until `attack` returns false.
void ForTheAttack(const Scale& scale, const std::function<bool()>& attack) {
    const auto end = Clock::now() + scale.attack;
    while (Clock::now() < end && attack()) {
    }
}

class NeighbourTrial : public testing::TestWithParam<Scale> {
protected:
    NeighbourTrial() { support::AllowEveryDescriptor(); }

    const Scale& scale = GetParam();
    engine::TemporaryFolder folder;
    std::optional<ServerProcess> server{std::in_place, folder.Path(), 0};
};

TEST_P(NeighbourTrial, SlowPeersCostTheGameNothingAndEachHasADeadlineForItsWholeRequest) {
    const std::size_t before = server->Resident();
    std::vector<LoopbackPeer> peers;
    for (int i = 0; i < scale.slowPeers; ++i) {
        peers.emplace_back(server->Port());
        // Half send their head a byte at a time; the others a whole head, then their body so.
        peers.back().Send(i % 2 ? HeadOf(kSave.path, server->Host(), 1000) : "POST /kvarn/user/save HTTP/1.1\r\n");
    }
    // Each goes on at a byte a second until the server closes it: before three times the bytes that its deadline
    // lets in, however slowly this machine lets the seconds pass.
    std::vector<bool> open(peers.size(), true);
    int sent = 0;
    const auto sendAByte = [&] {
        for (std::size_t i = 0; i < peers.size(); ++i) open[i] = open[i] && peers[i].Send("a");
        ++sent;
        std::this_thread::sleep_for(1s);
    };
    Bystander game(server->Address());
    ForTheAttack(scale, [&] {
        sendAByte();
        return true;
    });
    const int answeredMeanwhile = game.Answered();
    game.Stop();
    const int mostBytes = 3 * static_cast<int>(kRequestDeadline / 1s);
    while (sent < mostBytes && std::ranges::count(open, true) > 0) sendAByte();
    // One that the server has closed reads as closed at once.
    for (std::size_t i = 0; i < peers.size(); ++i) open[i] = open[i] && !peers[i].IsClosedWithin(100ms);
    const auto stillOpen = std::ranges::count(open, true);
    Report(scale, "slow peers",
           fmt::format("{} peers, a byte a second each: {}; {} still open after {} bytes; server +{} KB",
                       scale.slowPeers, game.Figures(), stillOpen, mostBytes, (server->Resident() - before) >> 10));
    EXPECT_GT(answeredMeanwhile, 0);
    EXPECT_EQ(game.Unanswered(), 0);
    EXPECT_EQ(stillOpen, 0);
    EXPECT_TRUE(server->IsAlive());
}

TEST_P(NeighbourTrial, IdlePeersCostTheGameNothing) {
    std::vector<LoopbackPeer> peers;
    Bystander game(server->Address());
    ForTheAttack(scale, [&] {
        for (int i = 0; i < 100 && std::ssize(peers) < scale.idlePeers; ++i) peers.emplace_back(server->Port());
        std::this_thread::sleep_for(100ms);
        return true;
    });
    const int answeredMeanwhile = game.Answered();
    game.Stop();
    Report(
        scale, "idle peers",
        fmt::format("{} peers: {}; server holds {} MB", peers.size(), game.Figures(), server->Resident() / kMegabyte));
    EXPECT_GT(answeredMeanwhile, 0);
    EXPECT_EQ(game.Unanswered(), 0);
    EXPECT_TRUE(server->IsAlive());
}

/// Header lines without end, from several peers at once, against a server held to a memory limit where one can be set.
TEST_P(NeighbourTrial, ABloatedHeadIsRefusedPastAFewKilobytesAndCannotEndTheServer) {
    constexpr std::size_t kMemoryLimit = 1024 * kMegabyte;
    constexpr int kPeers = 4;
    if (!kSanitized) server.emplace(folder.Path(), 0, kMemoryLimit);
    const std::size_t before = server->Peak();
    Bystander game(server->Address());
    std::vector<std::thread> peers;
    std::atomic<std::size_t> sent = 0;
    std::atomic<int> refused = 0;
    for (int i = 0; i < kPeers; ++i) {
        peers.emplace_back([&] {
            LoopbackPeer peer(server->Port());
            std::string lines = HeadOf(kSave.path, server->Host(), 0).substr(0, 40);
            for (int line = 0; lines.size() < 64 * 1024; ++line)
                lines += fmt::format("X-{}: {}\r\n", line, std::string(90, 'p'));
            // Until a reply comes, as a client that watches for an early refusal does.
            const auto end = Clock::now() + scale.attack;
            std::string reply;
            while (reply.empty() && sent < scale.headBytes && Clock::now() < end && peer.Send(lines)) {
                sent += lines.size();
                reply += peer.Receive(0ms);
            }
            reply += peer.Receive(kGamePatience);
            refused += support::StatusOf(reply) == kHeadTooLarge;
        });
    }
    for (std::thread& peer : peers) peer.join();
    game.Stop();
    const std::size_t grown = server->IsAlive() ? server->Peak() - before : 0;
    Report(scale, "bloated heads",
           fmt::format("{} peers sent {} KB of header lines, {} heard 431: {}; server {}, +{} MB at its peak", kPeers,
                       sent >> 10, refused.load(), game.Figures(), server->IsAlive() ? "alive" : "ended",
                       grown / kMegabyte));
    EXPECT_TRUE(server->IsAlive());
    EXPECT_EQ(refused, kPeers);
    EXPECT_LT(grown, 16 * kMegabyte);
    EXPECT_EQ(game.Unanswered(), 0);
}

TEST_P(NeighbourTrial, FormsOfEmptyFieldsCostNoMoreThanTheirBodies) {
    const std::size_t before = server->Peak();
    std::string body;
    while (body.size() + 2 <= kLargestSaveRequest) body += "a&";
    Bystander game(server->Address());
    std::vector<std::thread> peers;
    // All of one sender, so that those past its share of the answerers' queue are turned away at once.
    std::atomic<int> answered = 0, turnedAway = 0;
    for (int i = 0; i < scale.emptyFieldForms; ++i) {
        peers.emplace_back([&] {
            const int status =
                support::Exchange(server->Port(), HeadOf(kSave.path, server->Host(), body.size()) + body);
            answered += status == kOk;
            turnedAway += status == kUnavailable;
        });
    }
    for (std::thread& peer : peers) peer.join();
    game.Stop();
    const std::size_t grown = server->IsAlive() ? server->Peak() - before : 0;
    Report(scale, "empty-field forms",
           fmt::format("{} forms of {} MB at once, {} answered and {} turned away: {}; server {}, +{} MB at its peak",
                       scale.emptyFieldForms, body.size() / kMegabyte, answered.load(), turnedAway.load(),
                       game.Figures(), server->IsAlive() ? "alive" : "ended", grown / kMegabyte));
    EXPECT_TRUE(server->IsAlive());
    EXPECT_EQ(answered + turnedAway, scale.emptyFieldForms);
    EXPECT_GE(answered, kAnswerThreads);
    EXPECT_LT(grown, 2 * body.size() * scale.emptyFieldForms + kQuarantine);
    EXPECT_EQ(game.Unanswered(), 0);
}

TEST_P(NeighbourTrial, OnlyTheGameOfThisMachineIsAnswered) {
    Player player(*server, "neighbour-host");
    const int diamonds = player.Diamonds();
    const std::string port = std::to_string(server->Port());
    const std::string buy = engine::Form{{{"authKey", "x"}, {"requestData", R"({"boxId":1})"}}}.Encode();
    const std::pair<std::string, std::string> foreign[] = {
        {"rebound.example:" + port, ""},
        {"127.0.0.1:1", ""},
        {"localhost", ""},
        {server->Host(), "Origin: http://rebound.example\r\n"},
        {server->Host(), "Origin: null\r\n"},
    };
    int answered = 0;
    for (const auto& [host, lines] : foreign) {
        answered +=
            support::Exchange(server->Port(), HeadOf(kBuyChestBox.path, host, buy.size(), lines) + buy) != kForbidden;
    }
    Report(scale, "foreign host and origin", fmt::format("{} of {} answered", answered, std::size(foreign)));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(player.Diamonds(), diamonds);
}

/// Every player's request, the largest a route takes included, waits on no scan of a table that others have filled: on
/// their millions of rows it costs about what it cost on the same file before they came.
TEST_P(NeighbourTrial, TheLargestRequestOfEveryRouteCostsNoMoreOnTablesOfMillionsOfRows) {
    const std::string both = ListOf(kLongestList, kBoxId);
    const std::string fill =
        fmt::format(R"({{"diamondHistory":100000000,"addChestBoxes":{},"addBuyChestBoxes":{}}})", both, both);
    Player me(*server, "neighbour-me");
    ASSERT_EQ(me.Ask(kOfflineHistory.path, fill).errorCode, game::RTErrorCode::None);
    const std::string save =
        engine::WriteJson(engine::ToValue(game::RTSaveUserDataRequest{1, {std::string(900 << 10, 's')}}));
    const std::pair<game::ServerRoute, std::string> largest[] = {
        {kLogin, R"({"account":{"kind":2,"id":"neighbour-me"}})"},
        {kCheckAccount, R"({"account":{"kind":2,"id":"neighbour-me"}})"},
        {kCheckToken, "null"},
        {kDailyLogin, "null"},
        {kCheckSeason, "null"},
        {kAddScore, R"({"newScore":1000,"languageCode":"English"})"},
        {kTopRanks, R"({"season":0,"topCount":100})"},
        {kSave, save},
        {kLoad, "null"},
        {kBuyChestBox, R"({"boxId":1})"},
        {kCancelChestBox, R"({"boxId":1})"},
        {kDonation, fmt::format(R"({{"items":{},"equipItems":{}}})", ListOf(1000, 12), ListOf(1000, 10006))},
        {kClearAchievement, R"({"achievementId":1})"},
        {kOfflineHistory,
         fmt::format(R"({{"diamondHistory":-1,"removeChestBoxes":{},"removeBuyChestBoxes":{}}})", both, both)},
        {kOfflineHistory, fill},
        {kUseChestBoxes, "null"},
        {kContinue, "null"},
    };
    /// All of them, and the slowest.
    const auto askEach = [&] {
        Clock::duration total{}, longest{};
        std::string slowest;
        for (const auto& [route, record] : largest) {
            me.Ask(route.path, record);
            if (me.lastTime > longest) slowest = route.path;
            longest = std::max(longest, me.lastTime);
            total += me.lastTime;
        }
        return std::pair(total, slowest);
    };
    const auto [alone, slowestAlone] = askEach();

    for (int i = 0; i < scale.fullPlayers; ++i) {
        Player other(*server, fmt::format("neighbour-full-{}", i));
        ASSERT_EQ(other.Ask(kOfflineHistory.path, fill).errorCode, game::RTErrorCode::None);
    }
    for (int i = 0; i < scale.signIns; ++i) Player(*server, fmt::format("neighbour-row-{}", i));
    Bystander game(server->Address());
    const auto [crowded, slowest] = askEach();
    game.Stop();
    Report(scale, "millions of rows",
           fmt::format("{} players of {} boxes and {} more: the largest requests took {:.0f} ms, against {:.0f} ms on "
                       "the file before the others came (the slowest {}, then {}); {}",
                       scale.fullPlayers + 1, 4 * kLongestList, scale.signIns, Milliseconds(crowded).count(),
                       Milliseconds(alone).count(), slowest, slowestAlone, game.Figures()));
    EXPECT_LT(crowded, kMostSlowdownByOthers * alone);
    EXPECT_EQ(game.Unanswered(), 0);
}

/// Bytes that gzip cannot shrink, as a save's are.
std::string Noise(std::size_t size) {
    std::mt19937_64 random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

/// Another program's requests, with an account of its own, wait their turn beside the game's: the game's is answered
/// while most of the flood is still waiting, however much of it came first.
TEST_P(NeighbourTrial, TheGameIsAnsweredBeforeAFloodOfAnotherSendersRequests) {
    Player flooder(*server, "neighbour-flooder");
    const std::string large =
        engine::WriteJson(engine::ToValue(game::RTSaveUserDataRequest{1, {Noise(std::size_t{4} << 20)}}));
    ASSERT_EQ(flooder.Ask(kSave.path, large).errorCode, game::RTErrorCode::None);
    flooder.Ask(kLoad.path, "null");
    const std::string body = flooder.lastForm.Encode();
    const std::string load = HeadOf(kLoad.path, server->Host(), body.size()) + body;
    Player me(*server, "neighbour-game");

    // Half of them hung up at once, as a sender that makes the server work for no one does.
    std::vector<LoopbackPeer> waiting;
    for (int i = 0; i < scale.floodRequests; ++i) {
        LoopbackPeer(server->Port()).Send(load);
        waiting.emplace_back(server->Port()).Send(load);
    }
    const auto history = me.Ask(kOfflineHistory.path, R"({"diamondHistory":0})");
    std::vector<std::string> replies;
    for (LoopbackPeer& peer : waiting) replies.push_back(peer.Receive(0ms));
    const auto stillWaiting = std::ranges::count(replies, "");
    int answered = 0, refused = 0;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const int status = support::StatusOf(replies[i] + waiting[i].Receive(kGamePatience));
        answered += status == kOk;
        refused += status == kUnavailable;
    }
    Report(scale, "a flood of requests",
           fmt::format("{} loads of a 4 MB save, as many hung up at once: the game's history took {:.0f} ms, when {} "
                       "of the flood were still waiting; {} answered, {} turned away",
                       scale.floodRequests, Milliseconds(me.lastTime).count(), stillWaiting, answered, refused));
    EXPECT_EQ(history.errorCode, game::RTErrorCode::None);
    EXPECT_GT(stillWaiting, 0);
    EXPECT_TRUE(server->IsAlive());
}

/// However many connections another program makes and leaves idle, the game's largest save is not cut off.
TEST_P(NeighbourTrial, AFloodOfNewConnectionsCutsOffNoneOfTheGamesSaves) {
    Player me(*server, "neighbour-saver");
    const std::string save = engine::WriteJson(engine::ToValue(game::RTSaveUserDataRequest{1, {Noise(700 << 10)}}));
    std::atomic<bool> done = false;
    std::atomic<int> made = 0;
    std::thread flood([&] {
        std::deque<LoopbackPeer> open;
        while (!done) {
            open.emplace_back(server->Port());
            ++made;
            if (open.size() > 2000) open.pop_front();
        }
    });
    int cutOff = 0;
    for (int i = 0; i < scale.savesUnderFlood; ++i)
        cutOff += me.Ask(kSave.path, save).errorCode != game::RTErrorCode::None;
    done = true;
    flood.join();
    Report(scale, "a flood of connections",
           fmt::format("{} saves of {} KB beside {} new connections: {} cut off", scale.savesUnderFlood,
                       me.lastForm.Encode().size() >> 10, made.load(), cutOff));
    EXPECT_EQ(cutOff, 0);
    EXPECT_TRUE(server->IsAlive());
}

/// A resend is told from a new request by what the server keeps, which no other player and no restart can take away.
TEST_P(NeighbourTrial, AResendPaysOnceWhateverOthersDoAndAcrossARestart) {
    Player me(*server, "neighbour-buyer");
    Player other(*server, "neighbour-other");
    me.Ask(kOfflineHistory.path, R"({"diamondHistory":100000})");
    // Enough boxes for a reply of more than 256 KB, if the server lets one player have so many.
    const std::string boxes = ListOf(kLongestList, kBoxId);
    for (int i = 0; i < 7; ++i) {
        other.Ask(kOfflineHistory.path,
                  fmt::format(R"({{"diamondHistory":100000,"addChestBoxes":{},"addBuyChestBoxes":{}}})", boxes, boxes));
    }

    const std::function<void()> meanwhile[] = {
        [&] {
            for (int i = 0; i < 70; ++i) other.Ask(kBuyChestBox.path, R"({"boxId":1})");
        },
        [&] { other.Ask(kBuyChestBox.path, R"({"boxId":1})"); },
        [&] {
            server.reset();
            server.emplace(folder.Path(), 0);
            me.Serve(*server);
            other.Serve(*server);
        },
    };
    const char* names[] = {"70 requests of another player", "another's reply over 256 KB", "a restart"};
    int paidTwice = 0;
    std::string which;
    for (std::size_t i = 0; i < std::size(meanwhile); ++i) {
        me.Ask(kBuyChestBox.path, R"({"boxId":1})");
        const engine::Form lost = me.lastForm;
        const int paid = me.Diamonds();
        meanwhile[i]();
        me.Send(kBuyChestBox.path, lost);
        if (me.Diamonds() != paid) which += std::string(which.empty() ? "" : ", ") + names[i];
        paidTwice += me.Diamonds() != paid;
    }
    Report(scale, "resends",
           fmt::format("{} of {} resends paid twice{}{}", paidTwice, std::size(meanwhile),
                       which.empty() ? "" : ": after ", which));
    EXPECT_EQ(paidTwice, 0) << which;
}

/// Tokens that sign no one in any more take no room.
TEST_P(NeighbourTrial, SignInsLeaveTheDiskAsItWas) {
    Player me(*server, "neighbour-signs-in");
    const auto signInsThenSize = [&] {
        for (int i = 0; i < scale.signIns; ++i) me.SignIn();
        server.reset();
        const std::size_t size = std::filesystem::file_size(folder.Path() / "players.db");
        server.emplace(folder.Path(), 0);
        me.Serve(*server);
        return size;
    };
    const std::size_t first = signInsThenSize();
    const std::size_t second = signInsThenSize();
    Report(scale, "sign-ins",
           fmt::format("{} more sign-ins grew players.db by {} KB", scale.signIns, (second - first) >> 10));
    EXPECT_LT(second - first, std::size_t{16} << 10);
}

INSTANTIATE_TEST_SUITE_P(, NeighbourTrial, testing::Values(kShort), [](const auto&) { return "Short"; });
INSTANTIATE_TEST_SUITE_P(Long, NeighbourTrial, testing::Values(kLong), [](const auto&) { return "Long"; });

}  // namespace
}  // namespace localserver
