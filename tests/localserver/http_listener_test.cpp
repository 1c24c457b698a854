#include "localserver/http_listener.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "engine/net/http_transfer.h"
#include "support/loopback_peer.h"

namespace localserver {
namespace {

using namespace std::chrono_literals;
using support::Exchange;
using support::HeadOf;
using support::LoopbackPeer;
using support::StatusOf;

constexpr std::size_t kLimit = std::size_t{1} << 20;

/// A listener whose handler keeps the forms that it is given, and runs out of memory for one path.
class HttpListenerTest : public testing::Test {
protected:
    std::string OwnHost() const { return "127.0.0.1:" + std::to_string(Port()); }
    int Port() const { return std::stoi(listener.Address().substr(listener.Address().rfind(':') + 1)); }

    std::vector<engine::Form> Forms() {
        const std::lock_guard lock(mutex);
        return forms;
    }

    std::mutex mutex;
    std::vector<engine::Form> forms;
    HttpListener listener{0,
                          [this](const Request& request) -> Reply {
                              if (request.route == "/exhausted") throw std::bad_alloc();
                              const std::lock_guard lock(mutex);
                              forms.push_back(request.form);
                              return {kOk, "done"};
                          },
                          [](std::string_view) { return kLimit; },
                          {"authKey", "token", "requestData"}};
};

TEST_F(HttpListenerTest, OnlyThisMachinesGameIsAnswered) {
    const std::string port = std::to_string(Port());
    const std::tuple<std::string, std::string, int> cases[] = {
        {"127.0.0.1:" + port, "", kOk},
        {"localhost:" + port, "", kOk},
        {"LocalHost:" + port, "", kOk},
        {"rebound.example:" + port, "", kForbidden},
        {"127.0.0.1:" + std::to_string(Port() + 1), "", kForbidden},
        {"127.0.0.1", "", kForbidden},
        {"127.0.0.2:" + port, "", kForbidden},
        {"127.0.0.1:" + port, "Origin: http://rebound.example\r\n", kForbidden},
        {"127.0.0.1:" + port, "Origin: null\r\n", kForbidden},
    };
    for (const auto& [host, lines, status] : cases) {
        EXPECT_EQ(Exchange(Port(), HeadOf("/kvarn/user/save", host, 9, lines) + "authKey=k"), status)
            << host << ' ' << lines;
    }
    EXPECT_EQ(Exchange(Port(), "POST /kvarn/user/save HTTP/1.0\r\nContent-Length: 0\r\n\r\n"), kForbidden);

    // The game's own client names the host as the listener wants it and sends no origin.
    engine::HttpTransfer game(listener.Address() + "/kvarn/user/save", {{{"authKey", "k"}}}, 15s);
    game.Finish();
    EXPECT_EQ(game.Response().status, kOk);
    EXPECT_EQ(Forms().size(), 4u);
}

TEST_F(HttpListenerTest, AHeadOfMoreThanAFewKilobytesIsRefusedWithoutEndingTheListener) {
    const auto lines = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += "X-Padding-" + std::to_string(i) + ": " + std::string(80, 'p') + "\r\n";
        return text;
    };
    EXPECT_EQ(Exchange(Port(), HeadOf("/kvarn/user/save", OwnHost(), 0, lines(40))), kOk);
    EXPECT_EQ(Exchange(Port(), HeadOf("/kvarn/user/save", OwnHost(), 0, lines(200))), kHeadTooLarge);
    EXPECT_EQ(Exchange(Port(), HeadOf("/kvarn/user/save", OwnHost(), 0, lines(100'000))), kHeadTooLarge);
    EXPECT_EQ(Exchange(Port(), HeadOf("/exhausted", OwnHost(), 0)), kInternalError);
    EXPECT_EQ(Exchange(Port(), HeadOf("/kvarn/user/save", OwnHost(), 0)), kOk);
}

TEST_F(HttpListenerTest, OfAFormOnlyTheFirstOfEachFieldThatTheServerReadsIsKept) {
    std::string body;
    for (int i = 0; i < 100'000; ++i) body += "a&";
    body += "authKey=k&x=1&token=t%2E1&authKey=other&" + std::string(1000, 'n') + "=v&requestData=%7B%7D";
    EXPECT_EQ(Exchange(Port(), HeadOf("/kvarn/user/save", OwnHost(), body.size()) + body), kOk);
    ASSERT_EQ(Forms().size(), 1u);
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"authKey", "k"}, {"token", "t.1"}, {"requestData", "{}"}};
    EXPECT_EQ(Forms()[0].fields, kept);
}

/// A listener whose handler holds every request until it is let go, and notes whose requests it was handed, in order.
/// A request's peer is its body up to the first `&`.
class TurnsTest : public testing::Test {
protected:
    TurnsTest() { support::AllowEveryDescriptor(); }
    ~TurnsTest() override { LetGo(); }

    /// A connection that has sent a whole request of the peer, and waits for its answer.
    LoopbackPeer Ask(std::string_view peer) {
        LoopbackPeer connection(Port());
        const std::string body = std::string(peer) + "&n=1";
        connection.Send(HeadOf("/route", "127.0.0.1:" + std::to_string(Port()), body.size()) + body);
        return connection;
    }
    int Port() const { return std::stoi(listener.Address().substr(listener.Address().rfind(':') + 1)); }

    void LetGo() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    /// Lets one request go, and waits for the answerer that it freed to be handed the next: one answerer at a time,
    /// the handler notes the requests in the order that the listener gives them out.
    void LetOneGo() {
        std::size_t before = 0;
        {
            const std::lock_guard lock(mutex);
            before = handed.size();
            ++passes;
        }
        opened.notify_all();
        AwaitHanded(before + 1);
    }
    std::vector<std::string> Handed() {
        const std::lock_guard lock(mutex);
        return handed;
    }
    /// Waits for the listener to get there; the clock only ends a wait that would never end.
    template <class Condition>
    void Await(const Condition& condition, std::string_view what) {
        for (int tries = 0; tries < 15'000 && !condition(); ++tries) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(condition()) << what;
    }
    void AwaitHanded(std::size_t count) {
        Await([&] { return Handed().size() >= count; }, "handed");
    }
    void AwaitWaiting(std::size_t count) {
        Await([&] { return listener.Tally().waiting == count; }, "waiting");
    }

    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int passes = 0;
    std::vector<std::string> handed;
    HttpListener listener{
        0,
        [this](const Request& request) -> Reply {
            std::unique_lock lock(mutex);
            handed.emplace_back(request.form.fields.at(0).first);
            opened.wait(lock, [this] { return open || passes > 0; });
            if (!open) --passes;
            return {kOk, "done"};
        },
        [](std::string_view) { return kLimit; },
        {},
        [](std::string_view, std::string_view body) { return std::string(body.substr(0, body.find('&'))); }};
};

TEST_F(TurnsTest, PeersTakeTurnsAndAFloodKeepsNoMoreThanItsShareWaiting) {
    std::vector<LoopbackPeer> flood;
    for (int i = 0; i < kAnswerThreads; ++i) flood.push_back(Ask("flood"));
    AwaitHanded(kAnswerThreads);
    for (std::size_t i = 0; i < kMostWaitingPerPeer; ++i) flood.push_back(Ask("flood"));
    AwaitWaiting(kMostWaitingPerPeer);
    // Past its share, the flood is turned away at once, while the answerers are still busy with it.
    EXPECT_EQ(StatusOf(Ask("flood").Receive(15s)), kUnavailable);
    LoopbackPeer game = Ask("game");
    AwaitWaiting(kMostWaitingPerPeer + 1);

    for (std::size_t i = 0; i < kMostWaitingPerPeer + 1; ++i) LetOneGo();
    LetGo();
    EXPECT_EQ(StatusOf(game.Receive(15s)), kOk);
    for (LoopbackPeer& connection : flood) EXPECT_EQ(StatusOf(connection.Receive(15s)), kOk);
    const std::vector<std::string> order = Handed();
    const auto turn = std::ranges::find(order, "game") - order.begin();
    // Freed one at a time, the answerers were handed the waiting requests in the listener's order: the game's came
    // first or one turn after the flood's, and not after the flood's share.
    EXPECT_LE(turn, kAnswerThreads + 1);
    EXPECT_EQ(order.size(), kAnswerThreads + kMostWaitingPerPeer + 1);
    EXPECT_EQ(listener.Tally().refused, 1u);
}

TEST_F(TurnsTest, WhenEveryPlaceIsTakenTheFullestPeerGivesUpItsNewestAndTheFewArePassedOver) {
    std::vector<LoopbackPeer> busy;
    for (int i = 0; i < kAnswerThreads; ++i) busy.push_back(Ask("busy"));
    AwaitHanded(kAnswerThreads);
    // Every place taken: by one peer of a full share, seven of one less, and a few of a single request.
    std::vector<LoopbackPeer> floods;
    const auto flood = [&](int peer, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) floods.push_back(Ask("flood" + std::to_string(peer)));
    };
    flood(0, kMostWaitingPerPeer);
    for (int peer = 1; peer <= 7; ++peer) flood(peer, kMostWaitingPerPeer - 1);
    std::vector<LoopbackPeer> few;
    while (floods.size() + few.size() < kMostWaiting) few.push_back(Ask("few" + std::to_string(few.size())));
    AwaitWaiting(kMostWaiting);

    LoopbackPeer game = Ask("game");
    Await([&] { return listener.Tally().refused == 1; }, "refused");
    EXPECT_EQ(StatusOf(floods.at(kMostWaitingPerPeer - 1).Receive(15s)), kUnavailable) << "the fullest's newest";
    // A peer that holds as many as the fullest gives up the newcomer itself.
    EXPECT_EQ(StatusOf(Ask("flood1").Receive(15s)), kUnavailable);

    LetGo();
    EXPECT_EQ(StatusOf(game.Receive(15s)), kOk);
    for (LoopbackPeer& connection : few) EXPECT_EQ(StatusOf(connection.Receive(15s)), kOk);
    EXPECT_EQ(listener.Tally().refused, 2u);
}

TEST_F(TurnsTest, ARequestWhosePeerHasHungUpIsDroppedAtItsTurnUnseen) {
    std::vector<LoopbackPeer> busy;
    for (int i = 0; i < kAnswerThreads; ++i) busy.push_back(Ask("busy"));
    AwaitHanded(kAnswerThreads);
    for (std::size_t i = 0; i < kMostWaitingPerPeer; ++i) Ask("gone");
    AwaitWaiting(kMostWaitingPerPeer);
    // One that has only ended its sending still waits for its answer.
    LoopbackPeer game = Ask("game");
    game.EndSending();

    LetGo();
    EXPECT_EQ(StatusOf(game.Receive(15s)), kOk);
    Await([&] { return listener.Tally().dropped == kMostWaitingPerPeer; }, "dropped");
    EXPECT_EQ(std::ranges::count(Handed(), "gone"), 0);
    EXPECT_EQ(Handed().size(), kAnswerThreads + 1u);
}

/// However many connections are made after the game's, the game's request, still being sent, keeps its place: those
/// that have been silent the longest lose theirs.
TEST_F(TurnsTest, AFloodOfNewConnectionsCutsOffNoRequestThatIsStillBeingSent) {
    LetGo();
    std::vector<LoopbackPeer> idle;
    // Connections are taken in the order they were made, so once a request made after them is answered, the listener
    // has taken them all.
    const auto flood = [&](int count) {
        for (int i = 0; i < count; ++i) idle.emplace_back(Port());
        ASSERT_EQ(StatusOf(Ask("taken").Receive(15s)), kOk);
    };
    flood(200);
    const std::string body = "game&" + std::string(64 << 10, 's');
    LoopbackPeer game(Port());
    game.Send(HeadOf("/route", "127.0.0.1:" + std::to_string(Port()), body.size()));
    const std::size_t piece = body.size() / 16;
    std::size_t sent = 0;
    for (; sent + piece < body.size(); sent += piece) {
        game.Send(std::string_view(body).substr(sent, piece));
        flood(50);
    }
    ASSERT_GT(idle.size(), 256u + 200u) << "more connections after the game's than the listener keeps being read";
    game.Send(std::string_view(body).substr(sent));
    EXPECT_EQ(StatusOf(game.Receive(15s)), kOk);
}

}  // namespace
}  // namespace localserver
