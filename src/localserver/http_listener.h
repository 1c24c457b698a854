#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/form.h"

namespace localserver {

struct Request {
    std::string route;
    engine::Form form;
};

enum HttpStatus {
    kOk = 200,
    kBadRequest = 400,
    kForbidden = 403,
    kNotFound = 404,
    kRequestTimeout = 408,
    kPayloadTooLarge = 413,
    kHeadTooLarge = 431,
    kInternalError = 500,
    kUnavailable = 503
};

struct Reply {
    int status = kOk;
    std::string body;
};

/// The most that a request's head may hold, its request line and every header line together.
inline constexpr std::size_t kLongestHead = std::size_t{8} << 10;
/// How long a peer has for the whole of a request, head and body, and then for taking the whole reply.
inline constexpr std::chrono::seconds kRequestDeadline{10};
/// Requests read whole wait for an answerer at most this many from one peer, and this many in all; the peers take
/// turns, one request each. A peer's request past its share is answered `kUnavailable` at once, and so, when every
/// place is taken, is the newest of the peer that holds the most.
inline constexpr std::size_t kMostWaitingPerPeer = 8;
inline constexpr std::size_t kMostWaiting = 64;
/// Requests handed to the handler at once.
inline constexpr int kAnswerThreads = 4;

/// Takes form POSTs on the loopback interface for as long as it lives. Connections are read and written without a
/// thread of their own, so a slow or idle peer holds nobody up; requests that have been read whole are answered on a
/// few threads of the listener's.
///
/// Only this machine's programs are answered: a request must name the loopback address or `localhost` with the
/// listener's port as its host, and one that carries an `Origin`, which only a web page's request does, is refused.
///
/// A request whose peer has hung up while it waited for its turn is dropped unanswered, and never reaches the handler.
class HttpListener {
public:
    using Handler = std::function<Reply(const Request&)>;
    /// The largest body that a request to the path may have.
    using SizeLimit = std::function<std::size_t(std::string_view path)>;
    /// Who sent a request read whole, from its path and its body as sent: requests of one peer share one turn. It is
    /// asked on the thread that reads every connection, so it must be quick.
    using PeerOf = std::function<std::string(std::string_view path, std::string_view body)>;

    /// Port 0 picks a free one. Throws when the port cannot be had. A request whose body is larger than its limit is
    /// answered `kPayloadTooLarge` without being kept, and never reaches the handler. Of a request's form only the
    /// first field of each name in `fieldsRead` is kept, or every field when it is empty. A handler that throws has the
    /// request answered `kInternalError`.
    /// Without `peerOf` every request is of one peer.
    HttpListener(int port, Handler handler, SizeLimit limit, std::vector<std::string> fieldsRead, PeerOf peerOf = {});
    ~HttpListener();

    /// Scheme, host and port, without a trailing slash.
    std::string Address() const;

    /// What the listener has done with the requests read whole, so far.
    struct Counts {
        /// Waiting for their turn now.
        std::size_t waiting = 0;
        /// Answered `kUnavailable` for want of room.
        std::size_t refused = 0;
        /// Dropped at their turn, their peer gone.
        std::size_t dropped = 0;
    };
    Counts Tally() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace localserver
