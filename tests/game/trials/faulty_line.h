#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/enum.h"
#include "localserver/http_listener.h"

namespace game {

/// `Refused` hangs up without a word. `Slow` is answered well: the delay is the game's, see `ReplyDelays`. Behind a
/// reply that is `CutOff` the server has acted; it happens three times, and `AlwaysCutOff` every time. `ErrorCode` is
/// the server's own refusal, which changes nothing. Behind a reply that is `Late` the server has acted too, and its
/// success comes `kLateSeconds` later, when a game whose patience is shorter has given up.
ENUM(LineFault, None, Refused, Silent, Slow, CutOff, AlwaysCutOff, Status500, Html, Garbage, NotJson, ErrorCode, Late)

/// Stands between the game and a server, on loopback, and spoils what passes on one route.
class FaultyLine {
public:
    static constexpr int kLateSeconds = 6;

    explicit FaultyLine(localserver::HttpListener::Handler server);
    ~FaultyLine();

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Break(std::string_view route, LineFault fault);
    /// How often the route has been asked for since it was broken.
    int Hits();

private:
    void Serve(int connection);
    /// On a thread of its own, so that the line serves other requests meanwhile.
    void SendLate(int connection, localserver::Reply reply);
    LineFault FaultFor(const std::string& route);

    localserver::HttpListener::Handler server_;
    int socket_ = -1;
    int port_ = 0;
    std::vector<int> keptWaiting_;
    std::vector<std::jthread> lateReplies_;
    std::mutex mutex_;
    std::string route_;
    LineFault fault_ = LineFault::None;
    int hits_ = 0;
    std::thread thread_;
};

}  // namespace game
