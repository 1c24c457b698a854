#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/net/http_transfer.h"
#include "engine/routine/routine.h"

namespace engine {

/// A service that lets a play with a fixed step meet a slow server: the replies to a path come that much later.
struct ReplyDelays {
    std::map<std::string, float> secondsByPath;
};

/// A service that lets a play with a fixed step hold the answers to a path over frames, so that a pause, a kill or a
/// close can fall while one is on its way. The server has acted by then. An answer held for longer than the patience
/// (the setting `requestTimeoutSeconds`, counted in frames of the fixed step) is lost as a silent peer's is: the
/// request ends in a network error on the frame that the patience runs out.
struct HeldReplies {
    struct Hold {
        /// Frames from the send to the answer.
        std::int64_t frames = 0;
        /// When set, the answer comes on this frame instead (or on the next one, when that is past).
        std::optional<std::int64_t> untilFrame;
        /// How many of the path's answers are held, from the next one on; -1 holds every one.
        int count = -1;
    };
    std::map<std::string, Hold> byPath;
};

/// Posts a form and waits for the outcome without holding up the frame. `onProgress` hears the upload's progress every
/// frame, and 1 at the end. A peer that is silent for the setting `requestTimeoutSeconds` ends it in a network error.
/// With a fixed step it always completes on the frame after it was sent, however long that takes.
Task<HttpResponse> PostForm(std::string url, Form form, std::function<void(float)> onProgress = {});

}  // namespace engine
