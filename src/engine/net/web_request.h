#pragma once

#include <functional>
#include <string>

#include "engine/net/http_transfer.h"
#include "engine/routine/routine.h"

namespace engine {

/// A form POST that a routine waits for without holding up the frame:
///
///     WebRequest request(url, form);
///     co_await request.Send();
///     if (request.Response().status == kHttpOk) ...
///
/// A peer that is silent for the setting `requestTimeoutSeconds` ends it in a network error. With a fixed step it
/// always completes on the frame after it was sent, however long that takes.
class WebRequest {
public:
    WebRequest(const std::string& url, const Form& form);

    /// `onProgress` hears the upload's progress every frame, and 1 at the end.
    Routine Send(std::function<void(float)> onProgress = {});
    HttpResponse& Response() { return transfer_.Response(); }

private:
    HttpTransfer transfer_;
};

}  // namespace engine
