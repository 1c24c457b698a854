#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/net/form.h"

namespace engine {

inline constexpr int kHttpOk = 200;

struct HttpResponse {
    /// 0 when no server answered at all.
    int status = 0;
    /// The exchange broke off: no connection, an untrusted certificate, a silent peer, half a body.
    bool isNetworkError = false;
    std::string body;
};

/// One form POST over HTTP or HTTPS. It uses no thread: it moves only inside `Advance` and `Finish`, and destroying it
/// abandons it. Game code uses `PostForm`, which ties a transfer to the frames of the application.
class HttpTransfer {
public:
    /// The transfer ends in a network error once the peer has been silent for `patience`.
    HttpTransfer(const std::string& url, const Form& form, std::chrono::milliseconds patience);
    ~HttpTransfer();

    /// Does what can be done without blocking.
    void Advance();
    /// Blocks until the transfer is done.
    void Finish();

    bool IsDone() const;
    /// From 0 to 1.
    float UploadProgress() const;
    /// Complete once the transfer is done.
    HttpResponse& Response();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
