/*
 * Speaks to a loopback server over one plain TCP socket that the object owns and closes. Reads
 * wait in poll against a deadline fixed at the start of the call, so a server that trickles bytes
 * can't stretch the wait. The free functions write the head of a form POST, read the status out of
 * a reply, and join both ends in a single exchange.
 */
#include "support/loopback_peer.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <stdexcept>
#include <utility>

namespace support {

using Clock = std::chrono::steady_clock;

LoopbackPeer::LoopbackPeer(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    const sockaddr_in address{.sin_family = AF_INET,
                              .sin_port = htons(static_cast<std::uint16_t>(port)),
                              .sin_addr = {htonl(INADDR_LOOPBACK)}};
    // The destructor doesn't run when a constructor throws, so the socket is closed here.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        throw std::runtime_error(fmt::format("nothing listens on port {}", port));
    }
    // Without this the system may hold back a small write until earlier bytes are acknowledged,
    // which would blur requests sent in pieces.
    const int yes = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

LoopbackPeer::~LoopbackPeer() {
    if (socket_ >= 0) ::close(socket_);
}

// The peer moved from is left with -1, which its destructor skips, so the descriptor is closed
// once.
LoopbackPeer::LoopbackPeer(LoopbackPeer&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}

bool LoopbackPeer::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL turns
        // a closed connection into an error result, where SIGPIPE would end the test process.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void LoopbackPeer::EndSending() {
    ::shutdown(socket_, SHUT_WR);
}

std::string LoopbackPeer::Receive(std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    std::string text;
    for (char bytes[16384];;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{.fd = socket_, .events = POLLIN};
        // With 0 milliseconds left, poll still looks once without waiting, which is how a call
        // with no patience gets what has already come.
        if (left < 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return text;
        const ssize_t count = ::recv(socket_, bytes, sizeof bytes, 0);
        if (count <= 0) return text;
        text.append(bytes, static_cast<std::size_t>(count));
    }
}

bool LoopbackPeer::IsClosedWithin(std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    for (char bytes[16384];;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{.fd = socket_, .events = POLLIN};
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
        // Bytes that arrive are thrown away; only the end of the stream or a read error counts as
        // closed.
        if (::recv(socket_, bytes, sizeof bytes, 0) <= 0) return true;
    }
}

void AllowEveryDescriptor() {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // A process may raise its soft limit up to the hard one without special rights.
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
}

std::string HeadOf(std::string_view path, std::string_view host, std::size_t bodySize, std::string_view moreLines) {
    // The extra lines stand right before the blank line, so each of them must bring its own line
    // ending.
    return fmt::format(
        "POST {} HTTP/1.1\r\nHost: {}\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        "{}\r\n{}\r\n",
        path, host, bodySize, moreLines);
}

int StatusOf(std::string_view reply) {
    constexpr std::string_view kVersion = "HTTP/1.1 ";
    // Needs 12 characters, 9 for the version and 3 for the code: "HTTP/1.1 404 Not Found" gives
    // 404, while "HTTP/1.1 20" gives 0.
    if (!reply.starts_with(kVersion) || reply.size() < kVersion.size() + 3) return 0;
    int status = 0;
    std::from_chars(reply.data() + kVersion.size(), reply.data() + kVersion.size() + 3, status);
    return status;
}

int Exchange(int port, std::string_view request, std::chrono::milliseconds patience) {
    LoopbackPeer peer(port);
    peer.Send(request);
    return StatusOf(peer.Receive(patience));
}

}  // namespace support
