#include "engine/net/web_request.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/application.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

constexpr double kDefaultTimeoutSeconds = 15;

std::chrono::milliseconds Patience() {
    const Value* setting = App().Options().settings.Find("requestTimeoutSeconds");
    const std::chrono::duration<double> seconds(setting ? setting->AsReal() : kDefaultTimeoutSeconds);
    return std::chrono::duration_cast<std::chrono::milliseconds>(seconds);
}

/// The frame on which a held answer to `url` arrives, if it is held; the hold is used up.
std::optional<std::int64_t> HeldUntil(const std::string& url, std::int64_t sentOnFrame) {
    for (auto& [path, hold] : App().Service<HeldReplies>().byPath) {
        if (!url.ends_with(path) || hold.count == 0) continue;
        if (hold.count > 0) --hold.count;
        return hold.untilFrame.value_or(sentOnFrame + hold.frames);
    }
    return std::nullopt;
}

/// Frames of the fixed step that the game waits for an answer before it gives up.
std::int64_t PatienceFrames() {
    return static_cast<std::int64_t>(
        std::ceil(std::chrono::duration<double>(Patience()).count() / *App().Options().fixedStep));
}

}  // namespace

Task<HttpResponse> PostForm(std::string url, Form form, std::function<void(float)> onProgress) {
    const std::int64_t sentOnFrame = Time::FrameCount();
    HttpTransfer transfer(url, form, Patience());
    // Finishing at once means that the server has acted whether or not this routine lives to see another frame.
    if (App().IsDeterministic()) transfer.Finish();
    transfer.Advance();
    do {
        if (onProgress) onProgress(transfer.UploadProgress());
        co_await NextFrame();
        transfer.Advance();
    } while (!transfer.IsDone());

    for (const auto& [path, seconds] : App().Service<ReplyDelays>().secondsByPath) {
        if (url.ends_with(path)) co_await WaitRealSeconds(seconds);
    }
    if (App().IsDeterministic()) {
        if (const std::optional<std::int64_t> arrives = HeldUntil(url, sentOnFrame)) {
            const std::int64_t givesUp = sentOnFrame + PatienceFrames();
            while (Time::FrameCount() < std::min(*arrives, givesUp)) co_await NextFrame();
            if (*arrives > givesUp) transfer.Response() = HttpResponse{.status = 0, .isNetworkError = true};
        }
    }
    if (onProgress) onProgress(1);
    co_return std::move(transfer.Response());
}

}  // namespace engine
