#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace support {

/// A raw connection to a server on loopback, for speaking HTTP as a program other than the game would.
class LoopbackPeer {
public:
    /// Throws when nothing listens there.
    explicit LoopbackPeer(int port);
    ~LoopbackPeer();
    LoopbackPeer(LoopbackPeer&& other) noexcept;
    LoopbackPeer& operator=(LoopbackPeer&&) = delete;

    /// Whether all of it went out before the server closed the connection.
    bool Send(std::string_view bytes);
    /// Tells the server that no more comes, and goes on reading.
    void EndSending();
    /// What the server sends until it closes the connection, or until `patience` has passed since the call. With no
    /// patience, what has come already.
    std::string Receive(std::chrono::milliseconds patience);
    /// Whether the server has closed the connection within `patience`, having sent anything or nothing.
    bool IsClosedWithin(std::chrono::milliseconds patience);

private:
    int socket_ = -1;
};

/// Lets this process open as many descriptors as the system allows it, for both ends of every connection a test makes.
void AllowEveryDescriptor();

/// The head of a form POST to the path, which names the host `host` and ends with its blank line.
std::string HeadOf(std::string_view path, std::string_view host, std::size_t bodySize, std::string_view moreLines = "");
/// The status of an HTTP reply, or 0 for none.
int StatusOf(std::string_view reply);
/// The status that a whole request gets from the server on the port, or 0 when none comes within `patience`.
int Exchange(int port, std::string_view request, std::chrono::milliseconds patience = std::chrono::seconds(15));

}  // namespace support
