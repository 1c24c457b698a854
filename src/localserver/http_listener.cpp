#include "localserver/http_listener.h"

#include <httplib.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace localserver {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
/// A body larger than its route's limit, but not larger than this, is read to its end and dropped, so that the sender
/// hears the refusal rather than a connection cut off under it. A larger one is not read at all.
constexpr std::size_t kLongestSkipped = std::size_t{16} << 20;

/// The library's default would let a second server share the port and take half the requests.
void AllowOnlyRestarts(socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

struct Body {
    enum Fault { kNone, kNotAForm, kTooLarge };
    Fault fault = kNone;
    engine::Form form;
};

/// The body is streamed, so that one larger than its limit is refused without ever being held.
Body ReadForm(const httplib::Request& request, const httplib::ContentReader& reader, std::size_t limit) {
    if (request.is_multipart_form_data()) return {Body::kNotAForm};
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) return {};
    const std::size_t announced = request.get_header_value<std::uint64_t>("Content-Length");
    if (announced > kLongestSkipped) return {Body::kTooLarge};

    std::string body;
    std::size_t received = 0;
    const bool whole = reader([&](const char* bytes, std::size_t count) {
        received += count;
        if (received <= limit && announced <= limit) body.append(bytes, count);
        return received <= kLongestSkipped;
    });
    if (received > limit || announced > limit) return {Body::kTooLarge};
    auto form = whole ? engine::Form::Decode(body) : std::nullopt;
    return form ? Body{Body::kNone, std::move(*form)} : Body{Body::kNotAForm};
}

Reply Answer(const HttpListener::Handler& handler, const HttpListener::SizeLimit& limit,
             const httplib::Request& request, const httplib::ContentReader& reader) {
    try {
        Body body = ReadForm(request, reader, limit(request.path));
        if (body.fault == Body::kTooLarge) return {kPayloadTooLarge, "the request is larger than the route takes"};
        if (body.fault == Body::kNotAForm) return {kBadRequest, "not a URL-encoded form"};
        return handler({request.path, std::move(body.form)});
    } catch (const std::exception& error) {
        std::cerr << "a request failed: " << error.what() << '\n';
        return {kInternalError, "the request failed and changed nothing"};
    }
}

}  // namespace

struct HttpListener::State {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> ended = false;
    int port = 0;
};

HttpListener::HttpListener(int port, Handler handler, SizeLimit limit) : state_(std::make_unique<State>()) {
    httplib::Server& server = state_->server;
    server.set_socket_options(AllowOnlyRestarts);
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1);
    server.Post(
        ".*", [handler = std::move(handler), limit = std::move(limit)](
                  const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
            const Reply reply = Answer(handler, limit, request, reader);
            response.status = reply.status;
            response.set_content(reply.body, "application/octet-stream");
        });

    state_->port = port == 0 ? server.bind_to_any_port(kLoopback) : server.bind_to_port(kLoopback, port) ? port : -1;
    if (state_->port < 0) throw std::runtime_error("cannot listen on port " + std::to_string(port));

    state_->thread = std::thread([state = state_.get()] {
        state->server.listen_after_bind();
        state->ended = true;
    });
    // A server that is told to stop before it runs would run for ever.
    while (!server.is_running() && !state_->ended) std::this_thread::yield();
}

HttpListener::~HttpListener() {
    state_->server.stop();
    state_->thread.join();
}

std::string HttpListener::Address() const {
    return std::string("http://") + kLoopback + ":" + std::to_string(state_->port);
}

}  // namespace localserver
