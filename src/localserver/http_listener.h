#pragma once

#include <functional>
#include <memory>
#include <string>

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
    kPayloadTooLarge = 413,
    kInternalError = 500
};

struct Reply {
    int status = kOk;
    std::string body;
};

/// Takes form POSTs on the loopback interface, on threads of its own, for as long as it lives.
class HttpListener {
public:
    using Handler = std::function<Reply(const Request&)>;
    /// The largest body that a request to the path may have.
    using SizeLimit = std::function<std::size_t(std::string_view path)>;

    /// Port 0 picks a free one. Throws when the port cannot be had. A request whose body is larger than its limit is
    /// answered `kPayloadTooLarge` without being kept, and never reaches the handler.
    HttpListener(int port, Handler handler, SizeLimit limit);
    ~HttpListener();

    /// Scheme, host and port, without a trailing slash.
    std::string Address() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace localserver
