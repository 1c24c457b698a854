#include "localserver/http_listener.h"

#include <httplib.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace localserver {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr std::size_t kMaxFormSize = std::size_t{48} << 20;

/// The library's default would let a second server share the port and take half the requests.
void AllowOnlyRestarts(socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

/// The body is streamed because the library refuses to gather a form as large as a save.
std::optional<engine::Form> ReadForm(const httplib::Request& request, const httplib::ContentReader& reader) {
    if (request.is_multipart_form_data()) return std::nullopt;
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) return engine::Form{};
    std::string body;
    const bool whole = reader([&body](const char* bytes, std::size_t count) {
        body.append(bytes, count);
        return body.size() <= kMaxFormSize;
    });
    return whole ? engine::Form::Decode(body) : std::nullopt;
}

Reply Answer(const HttpListener::Handler& handler, const httplib::Request& request,
             const httplib::ContentReader& reader) {
    try {
        auto form = ReadForm(request, reader);
        return form ? handler({request.path, std::move(*form)}) : Reply{kBadRequest, "not a URL-encoded form"};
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

HttpListener::HttpListener(int port, Handler handler) : state_(std::make_unique<State>()) {
    httplib::Server& server = state_->server;
    server.set_socket_options(AllowOnlyRestarts);
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1);
    server.Post(".*", [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                                     const httplib::ContentReader& reader) {
        const Reply reply = Answer(handler, request, reader);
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
