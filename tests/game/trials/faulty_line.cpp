/*
 * Answers HTTP requests on a loopback port, either with what the handler returns or with a fault
 * chosen for one route. A single thread accepts connections and serves them one after another, one
 * request to each: it reads the request whole, looks up the fault for its route, then sends, cuts
 * or withholds the reply. The route, the fault and both counters are shared with the caller's
 * thread and stay under the mutex. The list of sockets kept waiting belongs to the serving thread
 * until the destructor has joined it.
 */
#include "faulty_line.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/storage/codecs.h"

namespace game {
namespace {

using localserver::Reply;
using localserver::Request;

/// A code that the game hands to the caller, as a server that will not do what is asked sends.
constexpr std::string_view kRefusal = R"({"errorCode": 2})";

// Gathers bytes until the blank line and the announced body length are both there, since one read
// may bring only part of a request. Gives nothing if the peer closes or the read fails before
// that.
std::optional<Request> Receive(int connection) {
    constexpr std::string_view kVerb = "POST ", kLength = "Content-Length: ", kBlankLine = "\r\n\r\n";
    std::string text;
    for (char bytes[16384];;) {
        const ssize_t count = ::recv(connection, bytes, sizeof bytes, 0);
        if (count <= 0) return std::nullopt;
        text.append(bytes, static_cast<std::size_t>(count));
        const std::size_t headEnd = text.find(kBlankLine);
        if (headEnd == std::string::npos) continue;
        const std::string_view body = std::string_view(text).substr(headEnd + kBlankLine.size());
        if (body.size() < std::stoul(text.substr(text.find(kLength) + kLength.size()))) continue;
        // The route lies between the verb and the next space: in "POST /a HTTP/1.1" the search
        // from 5 finds 7, which leaves "/a".
        return Request{text.substr(kVerb.size(), text.find(' ', kVerb.size()) - kVerb.size()),
                       engine::Form::Decode(body).value()};
    }
}

void Send(int connection, const Reply& reply, bool isWhole = true) {
    // The header gives the full length even for a cut body: of 9 bytes 4 are sent, so the caller
    // can tell that the rest is lacking.
    const std::string text =
        fmt::format("HTTP/1.1 {} -\r\nContent-Length: {}\r\n\r\n", reply.status, reply.body.size()) +
        reply.body.substr(0, isWhole ? reply.body.size() : reply.body.size() / 2);
    ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
}

/// The connection closes with a reset rather than an orderly end.
void Reset(int connection) {
    // A linger time of zero takes effect only at the close, which therefore has to follow.
    const linger abort{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

bool IsOnce(LineFault fault) {
    return fault == LineFault::Dropped || fault == LineFault::CutOff || fault == LineFault::Failed;
}

}  // namespace

FaultyLine::FaultyLine(localserver::HttpListener::Handler server)
    : server_(std::move(server)), socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The port stays 0, so the system picks a free one, which getsockname then reports.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* name = reinterpret_cast<sockaddr*>(&address);
    if (::bind(socket_, name, size) != 0 || ::listen(socket_, SOMAXCONN) != 0 ||
        ::getsockname(socket_, name, &size) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        for (int connection = 0; (connection = ::accept(socket_, nullptr, nullptr)) >= 0;) Serve(connection);
    });
}

FaultyLine::~FaultyLine() {
    ::shutdown(socket_, SHUT_RDWR);
    // The shutdown makes the waiting accept fail, which ends the loop. Joining before the close
    // keeps the thread from accepting on a closed descriptor.
    thread_.join();
    ::close(socket_);
    for (const int connection : keptWaiting_) ::close(connection);
}

void FaultyLine::Break(std::string_view route, LineFault fault) {
    const std::lock_guard lock(mutex_);
    route_ = route;
    fault_ = fault;
    hits_ = 0;
    acted_ = 0;
}

int FaultyLine::Hits() {
    const std::lock_guard lock(mutex_);
    return hits_;
}

int FaultyLine::Acted() {
    const std::lock_guard lock(mutex_);
    return acted_;
}

localserver::Reply FaultyLine::Pass(const Request& request) {
    // The handler runs outside the lock, so the counters can be read meanwhile.
    Reply reply = server_(request);
    const std::lock_guard lock(mutex_);
    if (request.route == route_) ++acted_;
    return reply;
}

LineFault FaultyLine::FaultFor(const std::string& route) {
    const std::lock_guard lock(mutex_);
    if (route != route_) return LineFault::None;
    // Every request for the route counts, spoiled or not: under Dropped the first is dropped, the
    // second passes, and the hits are 2.
    return ++hits_ > 1 && IsOnce(fault_) ? LineFault::None : fault_;
}

void FaultyLine::Serve(int connection) {
    const std::optional<Request> request = Receive(connection);
    // A request that never came whole is hung up on and counts as no hit.
    switch (request ? FaultFor(request->route) : LineFault::Refused) {
        case LineFault::None:
        case LineFault::Slow:
        case LineFault::Held:
        case LineFault::AlwaysHeld: Send(connection, Pass(*request)); break;
        case LineFault::Refused: break;
        // Returns past the close below, so the caller waits on an open connection.
        case LineFault::Silent: return keptWaiting_.push_back(connection);
        case LineFault::Status500: Send(connection, {localserver::kInternalError, "Internal Server Error"}); break;
        case LineFault::Html: Send(connection, {localserver::kOk, "<html>Sign in to use this network</html>"}); break;
        case LineFault::Garbage: Send(connection, {localserver::kOk, "\x1f\x8b\x07 garbage \xff"}); break;
        // The packing is valid and only the JSON inside is broken, so unpacking succeeds and
        // parsing fails.
        case LineFault::NotJson: Send(connection, {localserver::kOk, engine::Gzip("{errorCode: ")}); break;
        case LineFault::ErrorCode: Send(connection, {localserver::kOk, engine::Gzip(kRefusal)}); break;
        case LineFault::Dropped:
        case LineFault::AlwaysDropped: std::ignore = Pass(*request); break;
        case LineFault::CutOff:
        case LineFault::AlwaysCutOff:
            Send(connection, Pass(*request), /*isWhole=*/false);
            Reset(connection);
            break;
        case LineFault::Failed:
        case LineFault::AlwaysFailed:
            std::ignore = Pass(*request);
            Send(connection, {localserver::kInternalError, "Internal Server Error"});
            break;
    }
    ::close(connection);
}

}  // namespace game
