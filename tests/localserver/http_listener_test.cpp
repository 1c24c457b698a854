#include "localserver/http_listener.h"

#include <gtest/gtest.h>

#include <mutex>
#include <new>

#include "engine/net/http_transfer.h"
#include "support/loopback_peer.h"

namespace localserver {
namespace {

using namespace std::chrono_literals;
using support::Exchange;
using support::HeadOf;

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

}  // namespace
}  // namespace localserver
