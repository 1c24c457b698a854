#include "localserver/http_listener.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <iostream>
#include <list>
#include <thread>
#include <unordered_map>

namespace localserver {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

constexpr const char* kLoopback = "127.0.0.1";
/// Past this many connections still being read, the one that has been silent the longest is dropped: a peer that is
/// neither quick nor gone is the one that loses its place, and the game, which sends its request at once and whole,
/// never does, however many connections are made after its own.
constexpr std::size_t kMostBeingRead = 256;
/// When the process has no descriptor left, a while before the next connection is taken.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);
/// A body larger than its route's limit, but not larger than this, is read to its end and dropped, so that the sender
/// hears the refusal rather than a connection cut off under it. A larger one is not read at all.
constexpr std::size_t kLongestSkipped = std::size_t{16} << 20;
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

/// The loopback address or `localhost`, with the port, as the game names the server.
bool IsOwnHost(std::string_view host, int port) {
    const std::string suffix = ":" + std::to_string(port);
    if (!host.ends_with(suffix)) return false;
    std::string name(host.substr(0, host.size() - suffix.size()));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == kLoopback || name == "localhost";
}

std::string_view Text(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

/// Whether the peer of a loopback connection has let go of it for good. Its socket is on this machine: one that no
/// program holds any more, or that is gone, is let go of; one whose program only ended its sending, and waits for the
/// answer, is held still.
bool HasLetGo(const tcp::socket& socket) {
    error_code error;
    const tcp::endpoint own = socket.local_endpoint(error);
    const tcp::endpoint peer = error ? tcp::endpoint() : socket.remote_endpoint(error);
    if (error) return true;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } question{};
    question.header.nlmsg_len = sizeof question;
    question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    question.header.nlmsg_flags = NLM_F_REQUEST;
    question.request.sdiag_family = AF_INET;
    question.request.sdiag_protocol = IPPROTO_TCP;
    question.request.idiag_states = ~0U;
    question.request.id.idiag_sport = htons(peer.port());
    question.request.id.idiag_dport = htons(own.port());
    question.request.id.idiag_src[0] = htonl(peer.address().to_v4().to_uint());
    question.request.id.idiag_dst[0] = htonl(own.address().to_v4().to_uint());
    question.request.id.idiag_cookie[0] = question.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const int kernel = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (kernel < 0) return false;
    bool letGo = false;
    sockaddr_nl to{};
    to.nl_family = AF_NETLINK;
    if (::sendto(kernel, &question, sizeof question, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
        static_cast<ssize_t>(sizeof question)) {
        alignas(nlmsghdr) char answer[1024];
        const ssize_t size = ::recv(kernel, answer, sizeof answer, 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
        if (size > 0 && NLMSG_OK(header, static_cast<std::size_t>(size))) {
            if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
                letGo = static_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_inode == 0;
            } else if (header->nlmsg_type == NLMSG_ERROR) {
                letGo = static_cast<const nlmsgerr*>(NLMSG_DATA(header))->error == -ENOENT;
            }
        }
    }
    ::close(kernel);
    return letGo;
}

class Connection;

/// The requests read whole that wait for their turn, by peer. Touched only on the network thread.
struct Turns {
    std::unordered_map<std::string, std::deque<std::shared_ptr<Connection>>> byPeer;
    /// Each peer with a request waiting, once, in the order of their turns.
    std::deque<std::string> next;
    std::size_t waiting = 0;
    int answering = 0;
};

struct Shared {
    /// The connections whose request is still being read, the one silent the longest first. Touched only on the
    /// network thread, and outlives the contexts, whose end ends the connections.
    std::list<std::weak_ptr<Connection>> beingRead;
    asio::io_context network;
    asio::io_context answering;
    tcp::acceptor acceptor{network};
    /// Ended before the contexts, since it holds connections.
    Turns turns;
    HttpListener::Handler handler;
    HttpListener::SizeLimit limit;
    HttpListener::PeerOf peerOf;
    std::vector<std::string> fieldsRead;
    int port = 0;
    std::atomic<std::size_t> waiting = 0, refused = 0, dropped = 0;
};

void Queue(Shared& shared, std::shared_ptr<Connection> connection);
void TakeTurns(Shared& shared);

Reply AnswerWith(const Shared& shared, const std::string& path, const std::string& body) {
    try {
        auto form =
            shared.fieldsRead.empty() ? engine::Form::Decode(body) : engine::Form::Decode(body, shared.fieldsRead);
        if (!form) return {kBadRequest, "not a URL-encoded form"};
        return shared.handler({path, std::move(*form)});
    } catch (const std::exception& error) {
        std::cerr << "a request failed: " << error.what() << '\n';
        return {kInternalError, "the request failed and changed nothing"};
    }
}

/// One connection: one request read under one deadline, its answer, and the end.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Shared& shared, tcp::socket socket) : shared_(shared), stream_(std::move(socket)) {}

    void Start() {
        shared_.beingRead.push_back(weak_from_this());
        place_ = std::prev(shared_.beingRead.end());
        parser_.header_limit(kLongestHead);
        // The route's limit is known only once the head has been read. (This version of the parser takes no limit
        // at all for a limit that is always passed.)
        parser_.body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(kRequestDeadline);
        http::async_read_header(stream_, buffer_, parser_,
                                [self = shared_from_this()](error_code error, std::size_t) { self->OnHead(error); });
    }

    void Drop() {
        LeaveReading();
        stream_.close();
    }

    /// Whether the peer has hung up, and will read no answer. One that has only ended its sending reads it still.
    bool IsGone() {
        char byte = 0;
        const ssize_t peeked = ::recv(stream_.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked == 0) return HasLetGo(stream_.socket());
        return peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }

    /// Has the handler answer, on a thread of its own, and sends the answer from the network thread.
    void Answer() {
        asio::post(shared_.answering, [self = shared_from_this()] {
            Reply reply = AnswerWith(self->shared_, self->path_, self->parser_.get().body());
            self->parser_.release();
            asio::post(self->shared_.network, [self, reply = std::move(reply)]() mutable {
                --self->shared_.turns.answering;
                TakeTurns(self->shared_);
                self->Send(std::move(reply), /*bodyUnread=*/false);
            });
        });
    }

    void Refuse(Reply reply) { Send(std::move(reply), /*bodyUnread=*/true); }
    void Send(Reply reply, bool bodyUnread) {
        LeaveReading();
        response_.result(static_cast<unsigned>(reply.status));
        response_.set(http::field::content_type, "application/octet-stream");
        response_.body() = std::move(reply.body);
        response_.keep_alive(false);
        response_.prepare_payload();
        stream_.expires_after(kRequestDeadline);
        http::async_write(stream_, response_, [self = shared_from_this(), bodyUnread](error_code error, std::size_t) {
            if (error) return;
            error_code ignored;
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            if (bodyUnread) self->SkipTheRest();
        });
    }

    const std::string& Path() const { return path_; }
    std::string_view Body() const { return parser_.get().body(); }

    ~Connection() { LeaveReading(); }

private:
    void LeaveReading() {
        if (place_) shared_.beingRead.erase(*std::exchange(place_, std::nullopt));
    }

    /// Moves the connection behind every other one being read, as the one heard from last.
    void Heard() {
        if (place_) shared_.beingRead.splice(shared_.beingRead.end(), shared_.beingRead, *place_);
    }

    void OnHead(error_code error) {
        if (error == http::error::header_limit || error == http::error::buffer_overflow)
            return Refuse({kHeadTooLarge, "the request's head is too large"});
        if (error) return;
        const auto& head = parser_.get();
        if (head.count(http::field::origin) != 0 || !IsOwnHost(Text(head[http::field::host]), shared_.port))
            return Refuse({kForbidden, "only this machine's game is answered"});
        if (head.method() != http::verb::post) return Refuse({kNotFound, "no such route"});
        if (Text(head[http::field::content_type]).starts_with("multipart/form-data"))
            return Refuse({kBadRequest, "not a URL-encoded form"});
        path_ = PathOf(Text(head.target()));
        const std::size_t limit = shared_.limit(path_);
        if (parser_.content_length().value_or(0) > limit) return Refuse({kPayloadTooLarge, kTooLarge});
        parser_.body_limit(limit);
        Heard();
        ReadBody();
    }

    /// A piece at a time, so that a peer that is still sending is known from one that has fallen silent.
    void ReadBody() {
        if (parser_.is_done()) return OnBody();
        http::async_read_some(stream_, buffer_, parser_, [self = shared_from_this()](error_code error, std::size_t) {
            if (error == http::error::body_limit) return self->Refuse({kPayloadTooLarge, kTooLarge});
            if (error) return;
            self->Heard();
            self->ReadBody();
        });
    }

    void OnBody() {
        LeaveReading();
        stream_.expires_never();
        Queue(shared_, shared_from_this());
    }

    /// Reads what the peer still sends, up to a bound, so that closing does not cut off the refusal it is reading.
    void SkipTheRest() {
        scratch_.resize(kReadChunk);
        stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](error_code error, std::size_t n) {
            self->skipped_ += n;
            if (!error && self->skipped_ <= kLongestSkipped) self->SkipTheRest();
        });
    }

    static constexpr const char* kTooLarge = "the request is larger than the route takes";

    Shared& shared_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_{kLongestHead + kReadChunk};
    http::request_parser<http::string_body> parser_;
    http::response<http::string_body> response_;
    std::string path_;
    std::optional<std::list<std::weak_ptr<Connection>>::iterator> place_;
    std::string scratch_;
    std::size_t skipped_ = 0;
};

/// The peer that holds the most places.
auto Fullest(Turns& turns) {
    return std::ranges::max_element(turns.byPeer, {}, [](const auto& peer) { return peer.second.size(); });
}

void Queue(Shared& shared, std::shared_ptr<Connection> connection) {
    static constexpr const char* kBusy = "the server is busy with this sender's requests";
    Turns& turns = shared.turns;
    std::string peer = shared.peerOf ? shared.peerOf(connection->Path(), connection->Body()) : std::string();
    const auto found = turns.byPeer.find(peer);
    const std::size_t held = found != turns.byPeer.end() ? found->second.size() : 0;
    if (held >= kMostWaitingPerPeer) {
        ++shared.refused;
        return connection->Send({kUnavailable, kBusy}, /*bodyUnread=*/false);
    }
    if (turns.waiting >= kMostWaiting) {
        // The peer that holds the most gives up the place of its newest request; the newcomer's own peer does when
        // it holds as many as any other.
        const auto fullest = Fullest(turns);
        ++shared.refused;
        if (fullest->second.size() <= held) return connection->Send({kUnavailable, kBusy}, /*bodyUnread=*/false);
        const std::shared_ptr<Connection> newest = std::move(fullest->second.back());
        fullest->second.pop_back();
        --turns.waiting;
        if (fullest->second.empty()) {
            std::erase(turns.next, fullest->first);
            turns.byPeer.erase(fullest);
        }
        newest->Send({kUnavailable, kBusy}, /*bodyUnread=*/false);
    }
    auto& waiting = turns.byPeer[peer];
    if (waiting.empty()) turns.next.push_back(std::move(peer));
    waiting.push_back(std::move(connection));
    ++turns.waiting;
    TakeTurns(shared);
}

/// Hands the handler a request of each peer in turn, as long as an answerer is free. A peer that has hung up loses
/// its request there, before the handler sees it.
void TakeTurns(Shared& shared) {
    Turns& turns = shared.turns;
    while (turns.answering < kAnswerThreads && !turns.next.empty()) {
        std::string peer = std::move(turns.next.front());
        turns.next.pop_front();
        const auto found = turns.byPeer.find(peer);
        auto& waiting = found->second;
        const std::shared_ptr<Connection> connection = std::move(waiting.front());
        waiting.pop_front();
        --turns.waiting;
        if (waiting.empty()) {
            turns.byPeer.erase(found);
        } else {
            turns.next.push_back(std::move(peer));
        }
        if (connection->IsGone()) {
            ++shared.dropped;
            connection->Drop();
            continue;
        }
        ++turns.answering;
        connection->Answer();
    }
    shared.waiting = turns.waiting;
}

void Accept(Shared& shared, asio::steady_timer& pause) {
    shared.acceptor.async_accept([&shared, &pause](error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (error) {
            pause.expires_after(kAcceptPause);
            pause.async_wait([&shared, &pause](error_code waited) {
                if (!waited) Accept(shared, pause);
            });
            return;
        }
        if (shared.beingRead.size() >= kMostBeingRead) {
            if (const auto oldest = shared.beingRead.front().lock()) oldest->Drop();
        }
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Connection>(shared, std::move(socket))->Start();
        Accept(shared, pause);
    });
}

/// Runs the context until it is stopped. What escapes one handler ends only the connection that it served.
void Run(asio::io_context& context, std::string_view what) {
    for (;;) {
        try {
            context.run();
            return;
        } catch (const std::exception& error) {
            std::cerr << what << " failed: " << error.what() << '\n';
        }
    }
}

}  // namespace

struct HttpListener::State {
    Shared shared;
    asio::steady_timer pause{shared.network};
    asio::executor_work_guard<asio::io_context::executor_type> idle = asio::make_work_guard(shared.answering);
    std::vector<std::thread> threads;
};

HttpListener::HttpListener(int port, Handler handler, SizeLimit limit, std::vector<std::string> fieldsRead,
                           PeerOf peerOf)
    : state_(std::make_unique<State>()) {
    Shared& shared = state_->shared;
    shared.handler = std::move(handler);
    shared.limit = std::move(limit);
    shared.peerOf = std::move(peerOf);
    shared.fieldsRead = std::move(fieldsRead);
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(kLoopback), static_cast<std::uint16_t>(port));
        shared.acceptor.open(endpoint.protocol());
        // Lets a restarted server have the port at once; unlike SO_REUSEPORT it lets no second server share it.
        shared.acceptor.set_option(tcp::acceptor::reuse_address(true));
        shared.acceptor.bind(endpoint);
        shared.acceptor.listen();
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen on port " + std::to_string(port) + ": " + error.what());
    }
    shared.port = shared.acceptor.local_endpoint().port();

    Accept(shared, state_->pause);
    state_->threads.emplace_back([&shared] { Run(shared.network, "a connection"); });
    for (int i = 0; i < kAnswerThreads; ++i)
        state_->threads.emplace_back([&shared] { Run(shared.answering, "a request"); });
}

HttpListener::~HttpListener() {
    state_->idle.reset();
    state_->shared.answering.stop();
    state_->shared.network.stop();
    for (std::thread& thread : state_->threads) thread.join();
}

HttpListener::Counts HttpListener::Tally() const {
    const Shared& shared = state_->shared;
    return {shared.waiting, shared.refused, shared.dropped};
}

std::string HttpListener::Address() const {
    return std::string("http://") + kLoopback + ":" + std::to_string(state_->shared.port);
}

}  // namespace localserver
