#include "localserver/http_listener.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <iostream>
#include <list>
#include <thread>

namespace localserver {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

constexpr const char* kLoopback = "127.0.0.1";
/// Requests are read whole before they are answered, so a few threads answer them all; the server's lock lets only
/// one at a time do its deed anyway.
constexpr int kAnswerThreads = 4;
/// Past this many connections still being read the oldest is dropped: a peer that is neither quick nor gone is the
/// one that loses its place, and the game, which sends its request at once, never does.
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

class Connection;

struct Shared {
    /// The connections whose request is still being read, the oldest first. Touched only on the network thread, and
    /// outlives the contexts, whose end ends the connections.
    std::list<std::weak_ptr<Connection>> beingRead;
    asio::io_context network;
    asio::io_context answering;
    tcp::acceptor acceptor{network};
    HttpListener::Handler handler;
    HttpListener::SizeLimit limit;
    std::vector<std::string> fieldsRead;
    int port = 0;
};

Reply Answer(const Shared& shared, const std::string& path, const std::string& body) {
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

    void Drop() { stream_.close(); }

    ~Connection() { LeaveReading(); }

private:
    void LeaveReading() {
        if (place_) shared_.beingRead.erase(*std::exchange(place_, std::nullopt));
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
        http::async_read(stream_, buffer_, parser_,
                         [self = shared_from_this()](error_code error, std::size_t) { self->OnBody(error); });
    }

    void OnBody(error_code error) {
        if (error == http::error::body_limit) return Refuse({kPayloadTooLarge, kTooLarge});
        if (error) return;
        LeaveReading();
        stream_.expires_never();
        asio::post(shared_.answering, [self = shared_from_this()] {
            Reply reply = Answer(self->shared_, self->path_, self->parser_.get().body());
            self->parser_.release();
            asio::post(self->shared_.network, [self, reply = std::move(reply)]() mutable {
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

HttpListener::HttpListener(int port, Handler handler, SizeLimit limit, std::vector<std::string> fieldsRead)
    : state_(std::make_unique<State>()) {
    Shared& shared = state_->shared;
    shared.handler = std::move(handler);
    shared.limit = std::move(limit);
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

std::string HttpListener::Address() const {
    return std::string("http://") + kLoopback + ":" + std::to_string(state_->shared.port);
}

}  // namespace localserver
