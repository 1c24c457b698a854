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
    kInternalError = 500
};

struct Reply {
    int status = kOk;
    std::string body;
};

/// The most that a request's head may hold, its request line and every header line together.
inline constexpr std::size_t kLongestHead = std::size_t{8} << 10;
/// How long a peer has for the whole of a request, head and body, and then for taking the whole reply.
inline constexpr std::chrono::seconds kRequestDeadline{10};

/// Takes form POSTs on the loopback interface for as long as it lives. Connections are read and written without a
/// thread of their own, so a slow or idle peer holds nobody up; requests that have been read whole are answered on a
/// few threads of the listener's.
///
/// Only this machine's programs are answered: a request must name the loopback address or `localhost` with the
/// listener's port as its host, and one that carries an `Origin`, which only a web page's request does, is refused.
class HttpListener {
public:
    using Handler = std::function<Reply(const Request&)>;
    /// The largest body that a request to the path may have.
    using SizeLimit = std::function<std::size_t(std::string_view path)>;

    /// Port 0 picks a free one. Throws when the port cannot be had. A request whose body is larger than its limit is
    /// answered `kPayloadTooLarge` without being kept, and never reaches the handler. Of a request's form only the
    /// first field of each name in `fieldsRead` is kept, or every field when it is empty. A handler that throws has the
    /// request answered `kInternalError`.
    HttpListener(int port, Handler handler, SizeLimit limit, std::vector<std::string> fieldsRead);
    ~HttpListener();

    /// Scheme, host and port, without a trailing slash.
    std::string Address() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace localserver
