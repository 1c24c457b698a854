#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/enum.h"
#include "localserver/http_listener.h"

namespace game {

/// `Refused` hangs up without a word. `Slow` is answered well: the delay is the game's, see `ReplyDelays`. `ErrorCode`
/// is the server's own refusal, which changes nothing. Behind the others from `Dropped` on the server has acted, and
/// its answer is lost: the line hangs up before the first byte (`Dropped`), sends half the body and then a reset
/// (`CutOff`), or answers 500 (`Failed`); once, or on every try with `Always`. A `Held` answer passes the line whole,
/// and the game holds it past its patience, see `HeldReplies`.
ENUM(LineFault, None, Refused, Silent, Slow, Status500, Html, Garbage, NotJson, ErrorCode, Dropped, AlwaysDropped, Held,
     AlwaysHeld, CutOff, AlwaysCutOff, Failed, AlwaysFailed)

/// Stands between the game and a server, on loopback, and spoils what passes on one route.
class FaultyLine {
public:
    explicit FaultyLine(localserver::HttpListener::Handler server);
    ~FaultyLine();

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Break(std::string_view route, LineFault fault);
    /// How often the route has been asked for since it was broken.
    int Hits();
    /// How often the server has carried out the route's request since it was broken, whatever became of its answer.
    int Acted();

private:
    void Serve(int connection);
    LineFault FaultFor(const std::string& route);
    /// The server's answer, once it has acted.
    localserver::Reply Pass(const localserver::Request& request);

    localserver::HttpListener::Handler server_;
    int socket_ = -1;
    int port_ = 0;
    std::vector<int> keptWaiting_;
    std::mutex mutex_;
    std::string route_;
    LineFault fault_ = LineFault::None;
    int hits_ = 0;
    int acted_ = 0;
    std::thread thread_;
};

}  // namespace game
