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

enum HttpStatus { kOk = 200, kBadRequest = 400, kForbidden = 403, kNotFound = 404, kInternalError = 500 };

struct Reply {
    int status = kOk;
    std::string body;
};

/// Takes form POSTs on the loopback interface, on threads of its own, for as long as it lives.
class HttpListener {
public:
    using Handler = std::function<Reply(const Request&)>;

    /// Port 0 picks a free one. Throws when the port cannot be had.
    HttpListener(int port, Handler handler);
    ~HttpListener();

    /// Scheme, host and port, without a trailing slash.
    std::string Address() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace localserver
