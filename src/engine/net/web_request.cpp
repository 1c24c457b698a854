#include "engine/net/web_request.h"

#include "engine/scene/application.h"

namespace engine {
namespace {

constexpr double kDefaultTimeoutSeconds = 15;

std::chrono::milliseconds Patience() {
    const Value* setting = App().Options().settings.Find("requestTimeoutSeconds");
    const std::chrono::duration<double> seconds(setting ? setting->AsReal() : kDefaultTimeoutSeconds);
    return std::chrono::duration_cast<std::chrono::milliseconds>(seconds);
}

}  // namespace

Task<HttpResponse> PostForm(std::string url, Form form, std::function<void(float)> onProgress) {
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
    if (onProgress) onProgress(1);
    co_return std::move(transfer.Response());
}

}  // namespace engine
