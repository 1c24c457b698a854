#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/net/http_transfer.h"
#include "engine/routine/routine.h"

namespace engine {

/// A service that lets a play with a fixed step meet a slow server: the replies to a path come that much later.
struct ReplyDelays {
    std::map<std::string, float> secondsByPath;
};

/// Posts a form and waits for the outcome without holding up the frame. `onProgress` hears the upload's progress every
/// frame, and 1 at the end. A peer that is silent for the setting `requestTimeoutSeconds` ends it in a network error.
/// With a fixed step it always completes on the frame after it was sent, however long that takes.
Task<HttpResponse> PostForm(std::string url, Form form, std::function<void(float)> onProgress = {});

}  // namespace engine
